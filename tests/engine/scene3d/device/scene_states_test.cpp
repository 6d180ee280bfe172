// How gxScene turns render states, fx bits and texture layers into device calls.

#include "media/canvas/canvas_flags.h"
#include "recording_device.h"
#include "scene3d/device/device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// 16x12, so a viewport of 0,0,16,12 covers the whole target.
std::unique_ptr<gxCanvas> targetCanvas() {
    return std::make_unique<gxCanvas>(
        nullptr, PixelSurface::create({16, 12, surface_formats::x8r8g8b8, 0}), 0);
}

// All four channels are 1 and fx is as given. Everything else is zero, so there are no layers and
// blend is 0.
RenderState opaqueWhite(int fx = 0) {
    RenderState state{};
    state.red = state.green = state.blue = state.alpha = 1;
    state.fx = fx;
    return state;
}

class SceneStates : public ::testing::Test {
protected:
    void SetUp() override {
        makeScene([](RecordingDevice&) {});
    }

    // The old scene, which owns the old device, is destroyed first. configure runs before
    // construction, so changed caps reach the constructor. The construction calls are saved and
    // cleared, so each test starts with an empty log.
    template <typename Configure> void makeScene(Configure configure) {
        scene.reset();
        auto owned = std::make_unique<RecordingDevice>();
        device = owned.get();
        configure(*device);
        scene = std::make_unique<gxScene>(nullptr, target.get(), std::move(owned));
        constructionCalls = device->take();
    }

    // The canvas lives in textures for the whole test. Its surface is named on the current device
    // only, so a later makeScene starts with no names.
    gxCanvas* namedTexture(const std::string& name, int flags = 0) {
        textures.push_back(textureCanvas(flags));
        device->name(textures.back()->getTexSurface(), name);
        return textures.back().get();
    }

    std::unique_ptr<gxCanvas> target = targetCanvas();
    std::vector<std::unique_ptr<gxCanvas>> textures;
    RecordingDevice* device = nullptr;
    std::unique_ptr<gxScene> scene;
    std::vector<std::string> constructionCalls;
};

// Every render state except Lighting is set during construction.
TEST_F(SceneStates, ConstructionSetsEveryStateOnce) {
    for (int state = 0; state < renderStateCount; ++state) {
        // The device starts lit; the scene leaves it so.
        if (state == stateLighting) continue;
        EXPECT_TRUE(device->renderStates.count(state)) << "render state " << state;
    }
    // Only state lines contain '='. The same line twice in a row would mean a state was sent twice
    // with the same value.
    for (size_t i = 1; i < constructionCalls.size(); ++i) {
        if (constructionCalls[i].find('=') != std::string::npos) {
            EXPECT_NE(constructionCalls[i], constructionCalls[i - 1]);
        }
    }
    // Construction sets ambient to 0x7F7F7F, counterclockwise culling, linear table fog with no
    // vertex fog, the Z-buffer on, and a white material with alpha 1.
    EXPECT_EQ(device->renderStates[stateAmbient], 0x7F7F7Fu);
    EXPECT_EQ(device->renderStates[stateCullMode], uint32_t(cullCounterClockwise));
    EXPECT_EQ(device->renderStates[stateFogTableMode], uint32_t(fogLinear));
    EXPECT_EQ(device->renderStates[stateFogVertexMode], uint32_t(fogNone));
    EXPECT_EQ(device->renderStates[stateZEnable], uint32_t(zbufferOn));
    EXPECT_EQ(device->material.diffuse.r, 1);
    EXPECT_EQ(device->material.diffuse.a, 1);
    // Every stage starts disabled with no texture.
    for (int stage = 0; stage < deviceStageCount; ++stage) {
        EXPECT_EQ(device->stageStates[stage][stageColorOp], uint32_t(opDisable));
        EXPECT_EQ(device->textures[stage], nullptr);
    }
    // hwTexUnits is static and follows maxSimultaneousTextures, here 2.
    EXPECT_EQ(gxScene::hwTexUnits(), 2);
    // 110 with the default caps. Later tests get 100 when cube maps are off or the caps cannot be
    // read.
    EXPECT_EQ(scene->getCapsLevel(), 110);
}

// The scene caches what it last sent and calls the device only when a value changes.
TEST_F(SceneStates, UnchangedStatesCallTheDeviceNoMore) {
    scene->setRenderState(opaqueWhite());
    EXPECT_THAT(device->take(), IsEmpty()) << "the defaults are in force";

    RenderState textured = opaqueWhite();
    textured.layers[0] = {namedTexture("A"), nullptr, layerMultiply, 0};
    scene->setRenderState(textured);
    EXPECT_THAT(device->take(), ::testing::Not(IsEmpty()));
    scene->setRenderState(textured);
    EXPECT_THAT(device->take(), IsEmpty());

    // Each call repeats a value the constructor already set, so none reaches the device.
    scene->setFogRange(1, 1000);
    scene->setFogMode(0);
    scene->setZMode(0);
    scene->setFlippedTris(false);
    scene->setViewport(0, 0, 16, 12);
    scene->setDither(true);
    scene->setAntiAlias(false);
    scene->setWireframe(false);
    scene->setPerspProj(1, 1000, 1, 1);
    EXPECT_THAT(device->take(), IsEmpty());

    // (1,1,1) packs to 0xFFFFFF. The identical second call is skipped.
    scene->setAmbient(1, 1, 1);
    scene->setAmbient(1, 1, 1);
    EXPECT_THAT(device->take(), ElementsAre(rs("Ambient", 0xFFFFFF)));

    // The cached projection includes its kind. Repeating the orthographic one sends nothing, but
    // switching kind with the same numbers sends a new matrix.
    scene->setOrthoProj(1, 1000, 1, 1);
    scene->setOrthoProj(1, 1000, 1, 1);
    EXPECT_THAT(device->take(), ElementsAre("transform projection"))
        << "the same values, but orthographic";
    scene->setPerspProj(1, 1000, 1, 1);
    EXPECT_THAT(device->take(), ElementsAre("transform projection"));
}

// Two lights are in the frame and fog is on, so the light and fog bits have something to switch
// off. Each case applies its from fx, drops those calls, then applies to and expects exactly the
// listed lines.
TEST_F(SceneStates, EachFxBitSetsItsStates) {
    gxLight* directional = scene->createLight(1);
    gxLight* point = scene->createLight(2);
    scene->begin({directional, point});
    scene->setFogMode(1);
    struct FxCase {
        int from, to;
        bool flipped;
        std::vector<std::string> calls;
    };
    // Full-bright turns both lights off and sets ambient to white. Clearing it turns them back on
    // and restores 0x7F7F7F. Second-ambient turns only the first light off and sets ambient to 0.
    // With flipped triangles, culling returns clockwise. Emissive vertex colour moves diffuse and
    // ambient to the material. Alpha test uses reference 64, or 0 with forced alpha. Forced alpha
    // alone sends nothing.
    const FxCase cases[] = {
        {0, fxFullBright, false, {"light 0 off", "light 1 off", rs("Ambient", 0xFFFFFF)}},
        {fxFullBright, 0, false, {"light 0 on", "light 1 on", rs("Ambient", 0x7F7F7F)}},
        {0, fxSecondAmbient, false, {"light 0 off", "light 1 on", rs("Ambient", 0)}},
        {0, fxVertexColours, false, {rs("ColorVertex", 1)}},
        {0, fxFlatShading, false, {rs("ShadeMode", shadeFlat)}},
        {0, fxNoFog, false, {rs("FogEnable", 0)}},
        {0, fxNoCulling, false, {rs("CullMode", cullNone)}},
        {fxNoCulling, 0, true, {rs("CullMode", cullClockwise)}},
        {0,
         fxVertexColourEmissive,
         false,
         {rs("ColorVertex", 1), rs("DiffuseSource", sourceMaterial),
          rs("AmbientSource", sourceMaterial), rs("EmissiveSource", sourceColor1)}},
        {fxVertexColourEmissive | fxVertexColours,
         fxVertexColours,
         false,
         {rs("DiffuseSource", sourceColor1), rs("AmbientSource", sourceColor1),
          rs("EmissiveSource", sourceMaterial)}},
        {0, fxAlphaTest, false, {rs("AlphaRef", 64), rs("AlphaTestEnable", 1)}},
        {0, fxAlphaTest | fxForcedAlpha, false, {rs("AlphaRef", 0), rs("AlphaTestEnable", 1)}},
        {0, fxForcedAlpha, false, {}},
    };
    for (const FxCase& c : cases) {
        RenderState state = opaqueWhite(c.from);
        state.alpha = 0.5f;
        // Set before the from state is applied, so only the to state's differences are logged.
        scene->setFlippedTris(c.flipped);
        scene->setRenderState(state);
        device->take();
        state.fx = c.to;
        scene->setRenderState(state);
        EXPECT_EQ(device->take(), c.calls) << "fx " << c.from << " to " << c.to;
    }
}

// Layers fill stages in slot order, skipping empty slots, so slots 0 and 3 become stages 0 and 1.
TEST_F(SceneStates, LayersInSlotsZeroAndThreeLandOnStagesZeroAndOne) {
    gxCanvas* a = namedTexture("A");
    gxCanvas* b = namedTexture("B", canvasAlpha);
    scene->begin({});
    RenderState state = opaqueWhite();
    state.layers[0] = {a, nullptr, layerMultiply, 0};
    state.layers[3] = {b, nullptr, layerAdd, 1};
    scene->setRenderState(state);
    EXPECT_EQ(device->textures[0], a->getTexSurface());
    EXPECT_EQ(device->textures[1], b->getTexSurface());
    EXPECT_EQ(device->stageStates[0][stageColorOp], uint32_t(opModulate));
    EXPECT_EQ(device->stageStates[0][stageAlphaOp], uint32_t(opSelectArg2));
    EXPECT_EQ(device->stageStates[1][stageColorOp], uint32_t(opAdd));
    // Stage 0's texture has no alpha and takes alpha from the second argument. B was made with
    // canvasAlpha, so its alpha is modulated.
    EXPECT_EQ(device->stageStates[1][stageAlphaOp], uint32_t(opModulate)) << "B has alpha";
    // The stage takes the layer's coordinate index, 1 here.
    EXPECT_EQ(device->stageStates[1][stageTexCoordIndex], 1u);
    for (int stage = 2; stage < deviceStageCount; ++stage) {
        EXPECT_EQ(device->stageStates[stage][stageColorOp], uint32_t(opDisable)) << stage;
        EXPECT_EQ(device->textures[stage], nullptr) << stage;
    }

    // One layer left: stage 1 goes off, and with it every stage after it.
    state.layers[0] = {};
    device->take();
    scene->setRenderState(state);
    // With slot 0 empty, B moves down to stage 0 and stage 1 is freed.
    EXPECT_EQ(device->textures[0], b->getTexSurface());
    EXPECT_EQ(device->textures[1], nullptr);
    EXPECT_EQ(device->stageStates[1][stageColorOp], uint32_t(opDisable));
    EXPECT_EQ(device->stageStates[1][stageAlphaOp], uint32_t(opDisable));
}

// Two layers with alpha blending. The one-stage case shows how each extra layer gets its own pass.
TEST_F(SceneStates, MoreLayersThanStagesDrawOnePassMore) {
    gxCanvas* a = namedTexture("A");
    gxCanvas* b = namedTexture("B");
    gxMesh mesh(device, 4, 2);
    RenderState state = opaqueWhite();
    state.blend = blendAlpha;
    state.layers[0] = {a, nullptr, layerMultiply, 0};
    state.layers[1] = {b, nullptr, layerAdd, 0};

    scene->begin({});
    scene->setRenderState(state);
    device->take();
    scene->render(&mesh, 0, 4, 0, 2);
    EXPECT_THAT(device->take(), ElementsAre("draw 0 4 6")) << "two stages take both layers";

    // With one unit, the first pass draws layer A. For layer B, stage 0 then shows the texture
    // alone, lighting goes off, and blending becomes one/one, adding B on top in a second draw.
    // Afterwards lighting, alpha blending, texture A and the modulate ops are restored. Two
    // triangles in each of two passes count as 4.
    scene->setHWMultiTex(false);
    EXPECT_EQ(gxScene::hwTexUnits(), 1);
    scene->setRenderState(state);
    device->take();
    const int before = scene->getTrianglesDrawn();
    scene->render(&mesh, 0, 4, 0, 2);
    EXPECT_THAT(device->take(),
                ElementsAre("draw 0 4 6", tss(0, "ColorOp", opSelectArg1),
                            tss(0, "AlphaOp", opSelectArg1), rs("Lighting", 0),
                            rs("SrcBlend", blendOne), rs("DestBlend", blendOne), "texture 0 B",
                            "draw 0 4 6", rs("Lighting", 1), rs("SrcBlend", blendSrcAlpha),
                            rs("DestBlend", blendInvSrcAlpha), "texture 0 A",
                            tss(0, "ColorOp", opModulate), tss(0, "AlphaOp", opSelectArg2)));
    EXPECT_EQ(scene->getTrianglesDrawn() - before, 4);
    EXPECT_EQ(device->renderStates[stateAlphaBlendEnable], 1u)
        << "the batch's own blend is in force again";
}

TEST_F(SceneStates, TextureCoordinatesFollowTheCanvasFlags) {
    scene->begin({});
    // Binds the canvas as the only layer, with coordinate index 1 and the given matrix, and
    // returns the calls it caused.
    const auto bind = [&](gxCanvas* canvas, const DeviceMatrix* matrix) {
        RenderState state = opaqueWhite();
        state.layers[0] = {canvas, matrix, layerMultiply, 1};
        scene->setRenderState(state);
        return device->take();
    };

    // A sphere map uses camera-space normals as 2D coordinates. Its texture matrix scales y by
    // -0.5, offsets u by 0.5 and has m[3][3] of 0.
    bind(namedTexture("sphere", canvasSphereMap), nullptr);
    EXPECT_EQ(device->stageStates[0][stageTexCoordIndex], uint32_t(coordsCameraSpaceNormal));
    EXPECT_EQ(device->stageStates[0][stageTransformFlags], uint32_t(transformCount2));
    const DeviceMatrix& sphere = device->transforms[transformTexture0];
    EXPECT_EQ(sphere.m[1][1], -0.5f);
    EXPECT_EQ(sphere.m[3][0], 0.5f);
    EXPECT_EQ(sphere.m[3][3], 0.0f);

    // This view rotates about y and moves by (5,6,7). Cube mode 1 reflects in camera space, and
    // its texture matrix is the transposed rotation without the move: view m[2][0] of -1 becomes
    // m[0][2].
    const DeviceMatrix turned = {{{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {5, 6, 7, 1}}};
    scene->setViewMatrix(&turned);
    gxCanvas* cube = namedTexture("cube", canvasCubeMap);
    cube->setCubeMode(1);
    bind(cube, nullptr);
    EXPECT_EQ(device->stageStates[0][stageTexCoordIndex], uint32_t(coordsCameraSpaceReflection));
    EXPECT_EQ(device->stageStates[0][stageTransformFlags], uint32_t(transformCount3));
    const DeviceMatrix& back = device->transforms[transformTexture0];
    EXPECT_EQ(back.m[0][2], -1.0f) << "the view's rotation, transposed";
    EXPECT_EQ(back.m[2][0], 1.0f);
    EXPECT_EQ(back.m[3][0], 0.0f) << "without the translation";

    gxCanvas* fixedCube = namedTexture("fixed cube", canvasCubeMap);
    // Cube mode 2|4 uses camera-space normals with no texture transform, and sends no texture
    // matrix.
    fixedCube->setCubeMode(2 | 4);
    const std::vector<std::string> calls = bind(fixedCube, nullptr);
    EXPECT_EQ(device->stageStates[0][stageTexCoordIndex], uint32_t(coordsCameraSpaceNormal));
    EXPECT_EQ(device->stageStates[0][stageTransformFlags], uint32_t(transformDisable));
    EXPECT_THAT(calls, ::testing::Not(::testing::Contains("transform texture 0")));

    const DeviceMatrix offset = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0.25f, 0, 0, 0}, {0, 0, 0, 1}}};
    gxCanvas* plain = namedTexture("plain");
    // A plain canvas keeps the layer's coordinate index and uses the layer's matrix unchanged.
    bind(plain, &offset);
    EXPECT_EQ(device->stageStates[0][stageTexCoordIndex], 1u);
    EXPECT_EQ(device->stageStates[0][stageTransformFlags], uint32_t(transformCount2));
    EXPECT_EQ(device->transforms[transformTexture0].m[2][0], 0.25f);
    bind(plain, nullptr);
    EXPECT_EQ(device->stageStates[0][stageTransformFlags], uint32_t(transformDisable))
        << "the matrix goes when the layer has none";
}

// Nine point lights, one more than the frame uses.
TEST_F(SceneStates, AFrameUsesTheFirstEightLights) {
    std::vector<gxLight*> lights;
    for (int i = 0; i < 9; ++i) lights.push_back(scene->createLight(2));
    scene->begin(lights);
    std::vector<std::string> lightCalls;
    // The filter keeps both "set light" and "light N on/off" lines.
    for (const std::string& call : device->take())
        if (call.find("light") != std::string::npos) lightCalls.push_back(call);
    // Eight sets followed by eight switch-ons. The ninth light gets neither.
    ASSERT_EQ(lightCalls.size(), 16u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(lightCalls[i], "set light " + std::to_string(i));
        EXPECT_EQ(lightCalls[8 + i], "light " + std::to_string(i) + " on");
    }

    // A frame with one light sets it, switches off lights 1 through 7, which were on, and then
    // switches light 0 on.
    scene->begin({lights[0]});
    std::vector<std::string> fewer;
    for (const std::string& call : device->take())
        if (call.find("light") != std::string::npos) fewer.push_back(call);
    EXPECT_THAT(fewer, ElementsAre("set light 0", "light 1 off", "light 2 off", "light 3 off",
                                   "light 4 off", "light 5 off", "light 6 off", "light 7 off",
                                   "light 0 on"));
}

TEST_F(SceneStates, AFrameBeginsWithEveryStageOffAndEndsDamagingTheViewport) {
    // The texture and viewport are set before the frame, so the check covers what begin resets.
    RenderState state = opaqueWhite();
    state.layers[0] = {namedTexture("A"), nullptr, layerMultiply, 0};
    scene->setRenderState(state);
    scene->setViewport(2, 3, 4, 5);
    device->take();
    scene->begin({});
    const std::vector<std::string> begun = device->take();
    // begin disables stage 0 and unbinds both stages' textures, whatever the cache held.
    EXPECT_THAT(begun, ::testing::IsSupersetOf({std::string("begin"), tss(0, "ColorOp", opDisable),
                                                std::string("texture 0 none"),
                                                std::string("texture 1 none")}));
    // After begin, the same state sends the texture again, because begin changed what the device
    // holds.
    scene->setRenderState(state);
    EXPECT_EQ(device->textures[0], textures[0]->getTexSurface()) << "bound again in the frame";

    const int modified = target->getModified();
    // end marks the target canvas as modified.
    scene->end();
    EXPECT_THAT(device->take(), ::testing::Contains("end"));
    EXPECT_NE(target->getModified(), modified);
}

TEST_F(SceneStates, ColourChannelsAreHeldBetweenNoneAndFull) {
    // Channels are clamped to 0..1 and scaled by 255, then truncated. 300/255 gives FF, 0.5 gives
    // 7F and -1 gives 00.
    scene->setAmbient(300.0f / 255, 0.5f, -1);
    scene->setFogColor(2, -1, 1);
    // The alpha of 2 is clamped to FF, the colour flag gives "clear 1" and z is 1. The second
    // clear asks for neither colour nor depth, so it sends nothing.
    scene->clear(0, 0, 0, 2, 1, true, false);
    scene->clear(0, 0, 0, 1, 1, false, false);
    EXPECT_THAT(device->take(), ElementsAre(rs("Ambient", 0xFF7F00), rs("FogColor", 0xFF00FF),
                                            "clear 1 ff000000 1"));
}

TEST_F(SceneStates, ZModesAndTheWBuffer) {
    struct ZCase {
        int mode;
        uint32_t zenable, zwrite;
    };
    // Mode 1 turns Z off, mode 2 tests without writing, and mode 0 tests and writes.
    for (const ZCase& c :
         {ZCase{1, zbufferOff, 0}, ZCase{2, zbufferOn, 0}, ZCase{0, zbufferOn, 1}}) {
        scene->setZMode(c.mode);
        EXPECT_EQ(device->renderStates[stateZEnable], c.zenable) << c.mode;
        EXPECT_EQ(device->renderStates[stateZWriteEnable], c.zwrite) << c.mode;
    }
    device->take();
    scene->setWBuffer(true);
    EXPECT_THAT(device->take(), IsEmpty()) << "the device has no W-buffer";

    // With W-buffer caps, the new scene starts with ZEnable set to use W. Turning it off goes back
    // to the plain Z-buffer.
    makeScene([](RecordingDevice& d) {
        d.caps.wBuffer = true;
        d.caps.depthBits = 16;
    });
    EXPECT_EQ(device->renderStates[stateZEnable], uint32_t(zbufferUseW));
    scene->setWBuffer(false);
    EXPECT_THAT(device->take(), ElementsAre(rs("ZEnable", zbufferOn)));
}

TEST_F(SceneStates, UnreadableCapsLeaveOneStageAndTheFogModesAlone) {
    // Unreadable caps leave one texture unit, caps level 100, and the fog modes never set.
    makeScene([](RecordingDevice& d) { d.capsReadable = false; });
    EXPECT_EQ(gxScene::hwTexUnits(), 1);
    EXPECT_EQ(scene->getCapsLevel(), 100);
    EXPECT_FALSE(device->renderStates.count(stateFogTableMode));
    EXPECT_FALSE(device->renderStates.count(stateFogVertexMode));

    // Without cube maps the level is 100. Without W fog, fog moves to the vertex stage and table
    // fog is turned off.
    makeScene([](RecordingDevice& d) {
        d.caps.cubeMaps = false;
        d.caps.wFog = false;
    });
    EXPECT_EQ(scene->getCapsLevel(), 100);
    EXPECT_EQ(device->renderStates[stateFogVertexMode], uint32_t(fogLinear));
    EXPECT_EQ(device->renderStates[stateFogTableMode], uint32_t(fogNone));
}

} // namespace
