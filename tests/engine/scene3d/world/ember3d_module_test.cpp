// The 3D command module's frame: its one table of commands, the world that each 3D mode
// opens and every change of mode closes, ClearWorld, the result records and Stats3D.

#include "command_test_support.h"
#include "media/graphics/graphics_module.h"
#include "platform/dialogs/message_box.h"
#include "registered_signatures.h"
#include "scene3d/collision/collision.h"
#include "scene3d/world/command_frame.h"
#include "scene3d/world/ember3d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The linking interface: every signature, in registration order.
const std::vector<std::string> signatures = {
    "%CreatePivot%parent=0",
    "%CopyEntity%entity%parent=0",
    "FreeEntity%entity",
    "EntityParent%entity%parent%global=1",
    "%CountChildren%entity",
    "%GetChild%entity%index",
    "%FindChild%entity$name",
    "%GetParent%entity",
    "HideEntity%entity",
    "ShowEntity%entity",
    "NameEntity%entity$name",
    "$EntityName%entity",
    "$EntityClass%entity",
    "%GetEntityType%entity",
    "PaintEntity%entity%brush",
    "EntityColor%entity#red#green#blue",
    "EntityAlpha%entity#alpha",
    "EntityShininess%entity#shininess",
    "EntityTexture%entity%texture%frame=0%index=0",
    "EntityBlend%entity%blend",
    "EntityFX%entity%fx",
    "EntityAutoFade%entity#near#far",
    "EntityOrder%entity%order",
    "PositionEntity%entity#x#y#z%global=0",
    "TranslateEntity%entity#x#y#z%global=0",
    "MoveEntity%entity#x#y#z",
    "ScaleEntity%entity#x_scale#y_scale#z_scale%global=0",
    "RotateEntity%entity#pitch#yaw#roll%global=0",
    "TurnEntity%entity#pitch#yaw#roll%global=0",
    "PointEntity%entity%target#roll=0",
    "AlignToVector%entity#vector_x#vector_y#vector_z%axis#rate=1",
    "ResetEntity%entity",
    "#EntityX%entity%global=0",
    "#EntityY%entity%global=0",
    "#EntityZ%entity%global=0",
    "#EntityPitch%entity%global=0",
    "#EntityYaw%entity%global=0",
    "#EntityRoll%entity%global=0",
    "#GetMatElement%entity%row%column",
    "#EntityDistance%source_entity%destination_entity",
    "#VectorYaw#x#y#z",
    "#VectorPitch#x#y#z",
    "#DeltaYaw%src_entity%dest_entity",
    "#DeltaPitch%src_entity%dest_entity",
    "TFormPoint#x#y#z%source_entity%dest_entity",
    "TFormVector#x#y#z%source_entity%dest_entity",
    "TFormNormal#x#y#z%source_entity%dest_entity",
    "#TFormedX",
    "#TFormedY",
    "#TFormedZ",
    "Animate%entity%mode=1#speed=1%sequence=0#transition=0",
    "SetAnimTime%entity#time%anim_seq=0",
    "SetAnimKey%entity%frame%pos_key=1%rot_key=1%scale_key=1",
    "%AddAnimSeq%entity%length",
    "%ExtractAnimSeq%entity%first_frame%last_frame%anim_seq=0",
    "%LoadAnimSeq%entity$file",
    "%AnimSeq%entity",
    "#AnimTime%entity",
    "%AnimLength%entity",
    "%Animating%entity",
    "ClearWorld%entities=1%brushes=1%textures=1",
    "%TrisRendered",
    "#Stats3D%type",
    "ClearCollisions",
    "Collisions%source_type%destination_type%method%response",
    "UpdateWorld#elapsed_time=1",
    "CaptureWorld",
    "EntityType%entity%collision_type%recursive=0",
    "EntityRadius%entity#x_radius#y_radius=0",
    "EntityBox%entity#x#y#z#width#height#depth",
    "%EntityCollided%entity%type",
    "%CountCollisions%entity",
    "#CollisionX%entity%collision_index",
    "#CollisionY%entity%collision_index",
    "#CollisionZ%entity%collision_index",
    "#CollisionNX%entity%collision_index",
    "#CollisionNY%entity%collision_index",
    "#CollisionNZ%entity%collision_index",
    "#CollisionTime%entity%collision_index",
    "%CollisionEntity%entity%collision_index",
    "%CollisionSurface%entity%collision_index",
    "%CollisionTriangle%entity%collision_index",
    "EntityPickMode%entity%pick_geometry%obscurer=1",
    "%LinePick#x#y#z#dx#dy#dz#radius=0",
    "%EntityPick%entity#range",
    "%CameraPick%camera#viewport_x#viewport_y",
    "%EntityVisible%src_entity%dest_entity",
    "#PickedX",
    "#PickedY",
    "#PickedZ",
    "#PickedNX",
    "#PickedNY",
    "#PickedNZ",
    "#PickedTime",
    "%PickedEntity",
    "%PickedSurface",
    "%PickedTriangle",
    "RenderWorld#tween=1",
    "%CreateCamera%parent=0",
    "CameraZoom%camera#zoom",
    "CameraRange%camera#near#far",
    "CameraClsColor%camera#red#green#blue",
    "CameraClsMode%camera%cls_color%cls_zbuffer",
    "CameraProjMode%camera%mode",
    "CameraViewport%camera%x%y%width%height",
    "CameraFogColor%camera#red#green#blue",
    "CameraFogRange%camera#near#far",
    "CameraFogMode%camera%mode",
    "CameraProject%camera#x#y#z",
    "#ProjectedX",
    "#ProjectedY",
    "#ProjectedZ",
    "%EntityInView%entity%camera",
    "%CreateLight%type=1%parent=0",
    "LightColor%light#red#green#blue",
    "LightRange%light#range",
    "LightConeAngles%light#inner_angle#outer_angle",
    "%CreateMirror%parent=0",
    "%CreateListener%parent#rolloff_factor=1#doppler_scale=1#distance_scale=1",
    "%EmitSound%sound%entity",
    "%HWTexUnits",
    "%GfxDriverCaps3D",
    "HWMultiTex%enable",
    "WBuffer%enable",
    "Dither%enable",
    "AntiAlias%enable",
    "WireFrame%enable",
    "AmbientLight#red#green#blue",
    "%LoadTexture$file%flags=1",
    "%LoadAnimTexture$file%flags%width%height%first%count",
    "%CreateTexture%width%height%flags=0%frames=1",
    "FreeTexture%texture",
    "TextureBlend%texture%blend",
    "TextureCoords%texture%coords",
    "ScaleTexture%texture#u_scale#v_scale",
    "RotateTexture%texture#angle",
    "PositionTexture%texture#u_offset#v_offset",
    "%TextureWidth%texture",
    "%TextureHeight%texture",
    "$TextureName%texture",
    "SetCubeFace%texture%face",
    "SetCubeMode%texture%mode",
    "%TextureBuffer%texture%frame=0",
    "ClearTextureFilters",
    "TextureFilter$match_text%texture_flags=0",
    "%ActiveTextures",
    "%CreateBrush#red=255#green=255#blue=255",
    "%LoadBrush$file%texture_flags=1#u_scale=1#v_scale=1",
    "FreeBrush%brush",
    "BrushColor%brush#red#green#blue",
    "BrushAlpha%brush#alpha",
    "BrushShininess%brush#shininess",
    "BrushTexture%brush%texture%frame=0%index=0",
    "%GetBrushTexture%brush%index=0",
    "BrushBlend%brush%blend",
    "BrushFX%brush%fx",
    "%CreateSprite%parent=0",
    "%LoadSprite$file%texture_flags=1%parent=0",
    "RotateSprite%sprite#angle",
    "ScaleSprite%sprite#x_scale#y_scale",
    "HandleSprite%sprite#x_handle#y_handle",
    "SpriteViewMode%sprite%view_mode",
    "%CreatePlane%segments=1%parent=0",
    "%LoadMD2$file%parent=0",
    "AnimateMD2%md2%mode=1#speed=1%first_frame=0%last_frame=9999#transition=0",
    "#MD2AnimTime%md2",
    "%MD2AnimLength%md2",
    "%MD2Animating%md2",
    "%CreateMesh%parent=0",
    "%CreateCube%parent=0",
    "%CreateSphere%segments=8%parent=0",
    "%CreateCylinder%segments=8%solid=1%parent=0",
    "%CreateCone%segments=8%solid=1%parent=0",
    "%CopyMesh%mesh%parent=0",
    "ScaleMesh%mesh#x_scale#y_scale#z_scale",
    "RotateMesh%mesh#pitch#yaw#roll",
    "PositionMesh%mesh#x#y#z",
    "FitMesh%mesh#x#y#z#width#height#depth%uniform=0",
    "FlipMesh%mesh",
    "PaintMesh%mesh%brush",
    "AddMesh%source_mesh%dest_mesh",
    "UpdateNormals%mesh",
    "LightMesh%mesh#red#green#blue#range=0#x=0#y=0#z=0",
    "#MeshWidth%mesh",
    "#MeshHeight%mesh",
    "#MeshDepth%mesh",
    "%MeshesIntersect%mesh_a%mesh_b",
    "%CountSurfaces%mesh",
    "%GetSurface%mesh%surface_index",
    "%FindSurface%mesh%brush",
    "%CreateSurface%mesh%brush=0",
    "%GetEntityBrush%entity",
    "%GetSurfaceBrush%surface",
    "ClearSurface%surface%clear_vertices=1%clear_triangles=1",
    "PaintSurface%surface%brush",
    "%AddVertex%surface#x#y#z#u=0#v=0#w=1",
    "%AddTriangle%surface%v0%v1%v2",
    "VertexCoords%surface%index#x#y#z",
    "VertexNormal%surface%index#nx#ny#nz",
    "VertexColor%surface%index#red#green#blue#alpha=1",
    "VertexTexCoords%surface%index#u#v#w=1%coord_set=0",
    "%CountVertices%surface",
    "%CountTriangles%surface",
    "#VertexX%surface%index",
    "#VertexY%surface%index",
    "#VertexZ%surface%index",
    "#VertexNX%surface%index",
    "#VertexNY%surface%index",
    "#VertexNZ%surface%index",
    "#VertexRed%surface%index",
    "#VertexGreen%surface%index",
    "#VertexBlue%surface%index",
    "#VertexAlpha%surface%index",
    "#VertexU%surface%index%coord_set=0",
    "#VertexV%surface%index%coord_set=0",
    "#VertexW%surface%index%coord_set=0",
    "%TriangleVertex%surface%index%vertex",
    "%CreateTerrain%grid_size%parent=0",
    "%LoadTerrain$heightmap_file%parent=0",
    "TerrainDetail%terrain%detail_level%morph=0",
    "TerrainShading%terrain%enable",
    "#TerrainX%terrain#world_x#world_y#world_z",
    "#TerrainY%terrain#world_x#world_y#world_z",
    "#TerrainZ%terrain#world_x#world_y#world_z",
    "%TerrainSize%terrain",
    "#TerrainHeight%terrain%terrain_x%terrain_z",
    "ModifyTerrain%terrain%terrain_x%terrain_z#height%realtime=0",
    "LoaderMatrix$file_ext#xx#xy#xz#yx#yy#yz#zx#zy#zz",
    "%LoadMesh$file%parent=0",
    "%LoadAnimMesh$file%parent=0",
    "%LoadBSP$file#gamma_adj=0%parent=0",
    "BSPAmbientLight%bsp#red#green#blue",
    "BSPLighting%bsp%use_lightmaps",
};

// Checks both the count and the exact order of the registered signatures, so a command that is
// added, dropped or moved fails here.
TEST(Ember3dModule, RegistersItsCommandsInOneOrder) {
    // By the list itself, a leading % marks an int result, # a float and $ a string, and a bare
    // name returns nothing; parameters use the same marks, with =value for a default.
    EXPECT_EQ(signatures.size(), 233u);
    EXPECT_THAT(signaturesOf(ember3d_register), ElementsAreArray(signatures));
}

TEST(Ember3dModule, Graphics3DOpensAFreshWorld) {
    withAndWithoutDebugger([](bool) {
        // Before any 3D mode there is neither a scene nor a world.
        EXPECT_EQ(currentScene, nullptr);
        EXPECT_EQ(currentWorld, nullptr);
        open3DMode();
        ASSERT_NE(currentScene, nullptr);
        // The world's scene is the one that the graphics object holds.
        EXPECT_EQ(currentScene, gx_graphics->getScene());
        ASSERT_NE(currentWorld, nullptr);
        // Types 0, 1 and 999, the two ends of the range and one inside it, start with no rules and
        // no objects.
        for (int type : {0, 1, 999}) {
            EXPECT_TRUE(currentWorld->rulesOf(type).empty());
            EXPECT_TRUE(currentWorld->objectsOfType(type).empty());
        }
        // A fresh world's pick result names no entity, with time 1, no triangle and no surface,
        // and every picked and projected coordinate reads 0.
        EXPECT_EQ(call<int>("PickedEntity"), 0);
        EXPECT_EQ(call<float>("PickedTime"), 1.0f);
        EXPECT_EQ(call<int>("PickedTriangle"), 65535) << "no triangle, read without sign";
        EXPECT_EQ(call<int>("PickedSurface"), 0);
        for (const char* reader : {"PickedX", "PickedY", "PickedZ", "PickedNX", "PickedNY",
                                   "PickedNZ", "ProjectedX", "ProjectedY", "ProjectedZ"})
            EXPECT_EQ(call<float>(reader), 0.0f) << reader;
        // Nothing has been rendered yet.
        EXPECT_EQ(call<int>("TrisRendered"), 0);
    });
}

TEST(Ember3dModule, ResultRecordsAreFreshInEachNewWorldButTFormedIsKept) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        // The pick and projected records are written directly, around the commands, and TFormPoint
        // then sets the transformed point.
        pickResult.entity = entityAt(call<int>("CreatePivot", 0));
        pickResult.info.time = 0.5f;
        pickResult.info.triangle = 7;
        projectedPoint = {1, 2, 3};
        // With entity 0 as both source and destination, TFormedZ later reads the 6 given here.
        call("TFormPoint", 4.0f, 5.0f, 6.0f, 0, 0);
        // Opening 3D mode again resets the pick and projected records but keeps the transformed
        // point.
        open3DMode();
        EXPECT_EQ(call<int>("PickedEntity"), 0);
        EXPECT_EQ(call<float>("PickedTime"), 1.0f);
        EXPECT_EQ(call<int>("PickedTriangle"), 65535);
        EXPECT_EQ(call<float>("ProjectedX"), 0.0f);
        EXPECT_EQ(call<float>("TFormedZ"), 6.0f);
    });
}

TEST(Ember3dModule, EveryChangeOfModeClosesTheWorld) {
    // Each of the three changes of mode, each run with and without a debugger.
    for (const std::string change : {"Graphics3D", "Graphics", "EndGraphics"}) {
        for (bool debugger : {true, false}) {
            SCOPED_TRACE(change + (debugger ? " with a debugger" : ""));
            const BodyRun run = runBody(
                [&] {
                    open3DMode();
                    // A root pivot with a child, both made in the world that the change closes.
                    const int earlier = call<int>("CreatePivot", 0);
                    call<int>("CreatePivot", earlier);
                    if (change == "EndGraphics")
                        call("EndGraphics");
                    else
                        call(change, 160, 120, 0, 2);
                    // Every entity, the child included, is gone after the change.
                    EXPECT_EQ(Entity::getFirstRoot(), nullptr);
                    // Only Graphics3D opens a new world and scene; the other changes leave none.
                    EXPECT_EQ(currentWorld != nullptr, change == "Graphics3D");
                    EXPECT_EQ(currentScene != nullptr, change == "Graphics3D");
                    // With a debugger, using the old handle is an error that ends the body early;
                    // without one, the body runs to its end.
                    if (debugger) call("ShowEntity", earlier);
                },
                debugger);
            // The single error reported is the missing entity.
            EXPECT_EQ(run.errors, debugger ? std::vector<std::string>{"error Entity does not exist"}
                                           : std::vector<std::string>{});
            EXPECT_EQ(run.ended, !debugger);
        }
    }
}

// ClearWorld(0, 1, 0) and ClearWorld(0, 0, 1) leave the entities; ClearWorld(1, 0, 0)
// deletes them all. The scene and the world stay.
TEST(Ember3dModule, ClearWorldDeletesWhatItIsAskedToAndKeepsTheWorld) {
    for (bool debugger : {true, false}) {
        const BodyRun run = runBody(
            [&] {
                open3DMode();
                // Kept so the test can check that ClearWorld leaves the same scene and world in
                // place.
                const gxScene* scene = currentScene;
                const World* world = currentWorld;
                const int root = call<int>("CreatePivot", 0);
                call<int>("CreatePivot", root);
                // Clearing only brushes, then only textures, keeps both entities.
                call("ClearWorld", 0, 1, 0);
                call("ClearWorld", 0, 0, 1);
                EXPECT_EQ(Entity::getFirstRoot(), entityAt(root)) << "entities kept";
                EXPECT_EQ(call<int>("CountChildren", root), 1);
                // Clearing entities removes the root and its child.
                call("ClearWorld", 1, 0, 0);
                EXPECT_EQ(Entity::getFirstRoot(), nullptr);
                EXPECT_EQ(currentScene, scene);
                EXPECT_EQ(currentWorld, world);
                // With a debugger, the freed root's handle is an error and the body ends there.
                if (debugger) call<int>("CountChildren", root);
                // Without a debugger the body goes on, and new entities can still be made.
                EXPECT_NE(call<int>("CreatePivot", 0), 0) << "the world goes on";
            },
            debugger);
        EXPECT_EQ(run.errors, debugger ? std::vector<std::string>{"error Entity does not exist"}
                                       : std::vector<std::string>{});
        EXPECT_EQ(run.ended, !debugger);
    }
}

// A sweep through a collider of two triangles: it reaches the one leaf.
void sweepThroughTwoTriangles() {
    // Four corners of a square in the plane y = 0, split into two triangles tagged 0 and 1 that
    // share the diagonal from corner 0 to corner 2.
    const std::vector<Vector> vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    const std::vector<MeshCollider::Triangle> triangles = {{nullptr, {0, 1, 2}, 0},
                                                           {nullptr, {0, 2, 3}, 1}};
    const MeshCollider collider(vertices, triangles);
    CollisionInfo info;
    // A ray from (0, 1, 0) along (0, -2, 0) crosses the square at its centre.
    collider.collide(Ray({0, 1, 0}, {0, -2, 0}), 0, info, Transform());
}

TEST(Ember3dModule, Stats3DReadsItsThreeEntriesAndNothingBeyond) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        // Zeroes the leaf-triangle count that Stats3D 0 reads.
        clearLeafTrianglesReached();
        EXPECT_EQ(call<float>("Stats3D", 0), 0.0f);
        sweepThroughTwoTriangles();
        sweepThroughTwoTriangles();
        // Each sweep adds both triangles of the one leaf, so 2 sweeps give 4.
        EXPECT_EQ(call<float>("Stats3D", 0), 4.0f);
        // Stats3D 1 and 2 read the two terrain entries as they stand.
        terrainStats[0] = 4;
        terrainStats[1] = 2;
        EXPECT_EQ(call<float>("Stats3D", 1), 4.0f);
        EXPECT_EQ(call<float>("Stats3D", 2), 2.0f);
        // Any other type, whether below the range, just above it or far past it, reads 0.
        for (int type : {-1, 3, 1000}) EXPECT_EQ(call<float>("Stats3D", type), 0.0f) << type;
    });
}

// Message boxes shown while the hook is set, each stored as caption|text.
std::vector<std::string> boxes;

TEST(Ember3dModule, AModeWithoutASceneEndsTheProgramWithOrWithoutADebugger) {
    const auto body = [] {
        // Scene creation fails, so Graphics3D cannot make a scene.
        sceneDeviceHooks.createScene = [](gxGraphics*) -> gxScene* { return nullptr; };
        call("Graphics3D", 160, 120, 0, 2);
    };
    // With a debugger, the failure is reported as an error.
    EXPECT_THAT(runBody(body, true).errors, ElementsAre("error Unable to create 3D Scene"));
    // No world is left behind.
    EXPECT_EQ(currentWorld, nullptr);
    boxes.clear();
    // Without a debugger the message goes to a box, which the hook records and answers with Ok.
    setMessageBoxHook([](const char* caption, const char* text, MessageBoxStyle) {
        boxes.push_back(std::string(caption) + "|" + text);
        return MessageBoxAnswer::Ok;
    });
    // The body does not reach its end, because the failure ends the program.
    EXPECT_FALSE(runBody(body, false).ended);
    // The hook is removed so that it holds only for this test.
    setMessageBoxHook(nullptr);
    EXPECT_THAT(boxes, ElementsAre("Error!|Unable to create 3D Scene"));
}

TEST(Ember3dModule, ItsTeardownDeletesTheWorldAndTakesItsStepsBack) {
    withAndWithoutDebugger([](bool) {
        // While the module is set up, both mode hooks are in place.
        EXPECT_NE(graphicsModeHooks.openWorld3D, nullptr);
        EXPECT_NE(graphicsModeHooks.closeWorld3D, nullptr);
        open3DMode();
        // A pivot with a child is left in the world for the teardown to delete.
        call<int>("CreatePivot", call<int>("CreatePivot", 0));
    });
    // After the run, the teardown has deleted every entity, the scene and the world, and has
    // cleared both hooks.
    EXPECT_EQ(Entity::getFirstRoot(), nullptr);
    EXPECT_EQ(currentScene, nullptr);
    EXPECT_EQ(currentWorld, nullptr);
    EXPECT_EQ(graphicsModeHooks.openWorld3D, nullptr);
    EXPECT_EQ(graphicsModeHooks.closeWorld3D, nullptr);
}

} // namespace
