// Pictures drawn through the scene layer and the GL device into a small windowed 3D mode.
// One mode (one GL context) serves every case; each case sets the scene state it needs.

#include "gl_scene_mode.h"
#include "media/canvas/canvas.h"
#include "screen_letters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int width = 16;
constexpr int height = 12;

using Picture = std::vector<std::string>;

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GlSceneEnvironment(width, height));
GlSceneMode* mode() { return GlSceneEnvironment::mode(); }

// A rectangle of pixels drawn as two triangles, clockwise on the screen unless asked
// otherwise, facing the camera unless given another normal.
struct Quad {
    int left, top, right, bottom;
    float z;
    uint32_t argb = 0xFFFFFFFF;
    bool counterClockwise = false;
    float normal[3] = {0, 0, -1};
};

class ScenePictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(mode()->scene, nullptr) << "no 3D device on the back canvas";
        scene = mode()->scene;
        graphics = mode()->graphics;
        target = graphics->getBackCanvas();
        scene->setHWMultiTex(true);
        scene->setViewport(0, 0, width, height);
        // One unit a pixel, y up, the middle of the target at x = y = 0.
        scene->setOrthoProj(0, 20, width, height);
        scene->setViewMatrix(nullptr);
        scene->setWorldMatrix(nullptr);
        scene->setZMode(0);
        scene->setFogMode(0);
        scene->setFlippedTris(false);
        mesh = graphics->createMesh(64, 32, 0);
        ASSERT_NE(mesh, nullptr);
    }
    void TearDown() override {
        graphics->freeMesh(mesh);
        for (gxCanvas* canvas : canvases) graphics->freeCanvas(canvas);
    }

    // Writes the quads into the mesh and draws them with one render state.
    void draw(const std::vector<Quad>& quads, const RenderState& state) {
        DeviceVertex* v = mesh->lock(true);
        int vertex = 0, triangle = 0;
        for (const Quad& q : quads) {
            const float x0 = q.left - width / 2.0f, x1 = q.right - width / 2.0f;
            const float y0 = height / 2.0f - q.top, y1 = height / 2.0f - q.bottom;
            const float corners[4][4] = {
                {x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
            for (const auto& c : corners) {
                v[vertex] = {c[0],   c[1], q.z,  q.normal[0], q.normal[1], q.normal[2],
                             q.argb, c[2], c[3], c[2],        c[3]};
                ++vertex;
            }
            const int base = vertex - 4;
            if (q.counterClockwise) {
                mesh->setTriangle(triangle++, base, base + 2, base + 1);
                mesh->setTriangle(triangle++, base, base + 3, base + 2);
            } else {
                mesh->setTriangle(triangle++, base, base + 1, base + 2);
                mesh->setTriangle(triangle++, base, base + 2, base + 3);
            }
        }
        scene->setRenderState(state);
        scene->render(mesh, 0, vertex, 0, triangle);
    }

    void beginFrame(float red = 0, float green = 0, float blue = 0) {
        scene->begin({});
        scene->clear(red, green, blue, 1, 1, true, true);
    }

    Picture picture() {
        Picture rows;
        target->lock();
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) row += letterOf(target->getPixelFast(x, y));
            rows.push_back(row);
        }
        target->unlock();
        return rows;
    }

    // Begins a frame cleared to blue, lit only by a light travelling towards -z: it lights
    // faces turned towards +z, seen from either side.
    gxLight* beginLitByLightTowardsMinusZ() {
        gxLight* light = scene->createLight(1);
        const float towardsMinusZ[3] = {0, 0, -1};
        light->setDirection(towardsMinusZ);
        scene->setAmbient(0, 0, 0);
        scene->begin({light});
        scene->clear(0, 0, 1, 1, 1, true, true);
        return light;
    }

    // A texture canvas with rectangles of colour on black.
    struct Patch {
        int x, y, w, h;
        uint32_t argb;
    };
    gxCanvas* texture(int w, int h, int flags, const std::vector<Patch>& patches) {
        gxCanvas* canvas = graphics->createCanvas(w, h, canvasTexture | canvasColor | flags);
        canvases.push_back(canvas);
        for (const Patch& p : patches) {
            canvas->setColor(p.argb);
            canvas->rect(p.x, p.y, p.w, p.h, true);
        }
        return canvas;
    }

    gxGraphics* graphics = nullptr;
    gxScene* scene = nullptr;
    gxCanvas* target = nullptr;
    gxMesh* mesh = nullptr;
    std::vector<gxCanvas*> canvases;
};

// Lit by the ambient light alone at full strength: colours come out as given.
RenderState fullBright(int fx = fxVertexColours) {
    RenderState state{};
    state.red = state.green = state.blue = state.alpha = 1;
    state.fx = fxFullBright | fx;
    return state;
}

// White, lit by the lights, both sides of a face drawn.
RenderState litBothSides() {
    RenderState state = fullBright();
    state.fx = fxNoCulling;
    return state;
}

constexpr uint32_t red = 0xFFFF0000;
constexpr uint32_t green = 0xFF00FF00;
constexpr uint32_t blue = 0xFF0000FF;

TEST_F(ScenePictures, TheFirstRowsOfTheBufferAreTheTopOfTheView) {
    beginFrame();
    draw({{0, 0, 8, 4, 5, red}, {8, 8, 16, 12, 5, green}}, fullBright());
    scene->end();
    EXPECT_EQ(picture(), (Picture{
                             "RRRRRRRR........",
                             "RRRRRRRR........",
                             "RRRRRRRR........",
                             "RRRRRRRR........",
                             "................",
                             "................",
                             "................",
                             "................",
                             "........GGGGGGGG",
                             "........GGGGGGGG",
                             "........GGGGGGGG",
                             "........GGGGGGGG",
                         }));
}

TEST_F(ScenePictures, CounterClockwiseTrianglesAreCulledUntilAMirrorPassFlipsThem) {
    const std::vector<Quad> quads = {{0, 2, 6, 10, 5, red, false}, {10, 2, 16, 10, 5, green, true}};
    beginFrame();
    draw(quads, fullBright());
    scene->end();
    EXPECT_EQ(picture()[5], "RRRRRR..........");

    beginFrame();
    scene->setFlippedTris(true);
    draw(quads, fullBright());
    scene->end();
    EXPECT_EQ(picture()[5], "..........GGGGGG");

    // No culling shows both, whatever the flip.
    beginFrame();
    draw(quads, fullBright(fxVertexColours | fxNoCulling));
    scene->end();
    EXPECT_EQ(picture()[5], "RRRRRR....GGGGGG");
}

TEST_F(ScenePictures, AClearStaysInTheViewportAndClearsDepthWithDepthWritesOff) {
    beginFrame();
    draw({{0, 0, 16, 12, 2, red}}, fullBright());
    // Depth writes off, then a clear of the left half: its depth goes back to 1 anyway.
    scene->setZMode(2);
    scene->setViewport(0, 0, 8, 12);
    scene->clear(0, 0, 1, 1, 1, true, true);
    scene->setViewport(0, 0, width, height);
    draw({{0, 0, 16, 12, 8, green}}, fullBright());
    scene->end();
    const std::string row = "GGGGGGGGRRRRRRRR";
    EXPECT_EQ(picture(), Picture(height, row)) << "green passes only where the clear reached";
}

TEST_F(ScenePictures, LayersBeyondTheUnitsInUseAreDrawnAsPassesAtEqualDepth) {
    gxCanvas* redTexture = texture(8, 8, 0, {{0, 0, 8, 8, red}});
    gxCanvas* greenTexture = texture(8, 8, 0, {{0, 0, 8, 8, green}});
    scene->setHWMultiTex(false);
    EXPECT_EQ(gxScene::hwTexUnits(), 1);
    RenderState state = fullBright(0);
    state.layers[0] = {redTexture, nullptr, layerMultiply, 0};
    state.layers[2] = {greenTexture, nullptr, layerAdd, 0};

    const int before = scene->getTrianglesDrawn();
    beginFrame();
    draw({{2, 2, 14, 10, 5}}, state);
    scene->end();
    EXPECT_EQ(scene->getTrianglesDrawn() - before, 4) << "two triangles, twice";
    const Picture drawn = picture();
    EXPECT_EQ(drawn[1], "................");
    EXPECT_EQ(drawn[5], "..YYYYYYYYYYYY..") << "red, then green added over it";
}

TEST_F(ScenePictures, FogReachesItsColourAtTheFogEnd) {
    scene->setFogMode(1);
    scene->setFogRange(1, 10);
    scene->setFogColor(0, 0, 1);
    beginFrame();
    draw({{0, 0, 8, 12, 10, red}, {8, 0, 16, 12, 1, red}}, fullBright());
    scene->end();
    EXPECT_EQ(picture()[6], "BBBBBBBBRRRRRRRR") << "fogged at the end, clear at the start";

    beginFrame();
    draw({{0, 0, 8, 12, 10, red}}, fullBright(fxVertexColours | fxNoFog));
    scene->end();
    EXPECT_EQ(picture()[6], "RRRRRRRR........") << "fx 8 turns fog off";
}

TEST_F(ScenePictures, HalfAlphaBlendsHalfway) {
    beginFrame();
    draw({{0, 0, 16, 12, 6, red}}, fullBright());
    RenderState half = fullBright(0);
    half.alpha = 0.5f;
    half.blend = blendAlpha;
    draw({{4, 0, 12, 12, 5}}, half);
    scene->end();
    EXPECT_EQ(picture()[6], "RRRRPPPPPPPPRRRR");
}

TEST_F(ScenePictures, TheTextureMatrixOffsetsTheTexture) {
    gxCanvas* halves = texture(16, 4, 0, {{0, 0, 8, 4, red}, {8, 0, 8, 4, green}});
    const DeviceMatrix offset = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0.5f, 0, 0, 0}, {0, 0, 0, 1}}};
    RenderState state = fullBright(0);
    state.layers[0] = {halves, nullptr, layerMultiply, 0};
    beginFrame();
    draw({{0, 0, 16, 6, 5}}, state);
    state.layers[0].matrix = &offset;
    draw({{0, 6, 16, 12, 5}}, state);
    scene->end();
    const Picture drawn = picture();
    EXPECT_EQ(drawn[2], "RRRRRRRRGGGGGGGG");
    EXPECT_EQ(drawn[8], "GGGGGGGGRRRRRRRR") << "shifted by half the texture";
}

TEST_F(ScenePictures, ASphereMapShowsItsMiddleToNormalsFacingTheCamera) {
    gxCanvas* sphere = texture(16, 16, canvasSphereMap, {{0, 0, 16, 16, red}, {4, 4, 8, 8, green}});
    RenderState state = fullBright(0);
    state.layers[0] = {sphere, nullptr, layerMultiply, 0};
    Quad facing{0, 0, 8, 12, 5};
    Quad sideways{8, 0, 16, 12, 5};
    sideways.normal[0] = 1;
    sideways.normal[2] = 0;
    beginFrame();
    draw({facing, sideways}, state);
    scene->end();
    EXPECT_EQ(picture()[6], "GGGGGGGGRRRRRRRR");
}

TEST_F(ScenePictures, ACubeMapShowsTheFaceTheNormalPointsAt) {
    gxCanvas* cube = texture(8, 8, canvasCubeMap, {});
    const uint32_t faceColours[6] = {blue, blue, green, red, blue, blue}; // -X +Z +X -Z +Y -Y
    for (int face = 0; face < 6; ++face) {
        cube->setCubeFace(face);
        cube->setColor(faceColours[face]);
        cube->rect(0, 0, 8, 8, true);
    }
    cube->setCubeMode(2); // camera-space normals, turned back to world orientation
    RenderState state = fullBright(0);
    state.layers[0] = {cube, nullptr, layerMultiply, 0};
    Quad facing{0, 0, 8, 12, 5};
    Quad sideways{8, 0, 16, 12, 5};
    sideways.normal[0] = 1;
    sideways.normal[2] = 0;
    beginFrame();
    draw({facing, sideways}, state);
    scene->end();
    EXPECT_EQ(picture()[6], "RRRRRRRRGGGGGGGG") << "-Z on the left, +X on the right";
}

// The view turned round to look along -z.
const DeviceMatrix turnedRound = {{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};

TEST_F(ScenePictures, LightsShineInWorldSpaceWhateverTheView) {
    gxLight* light = beginLitByLightTowardsMinusZ();
    const RenderState lit = litBothSides();
    // Looking along +z, the face turned towards the camera is turned away from the light.
    Quad away{0, 0, 8, 12, 5};
    draw({away}, lit);
    // Turned round to look along -z: the face towards the camera is lit. GL has the light
    // in camera space, so it must be given again for the new view.
    scene->setViewMatrix(&turnedRound);
    Quad towards{0, 0, 8, 12, -5};
    towards.normal[2] = 1;
    draw({towards}, lit);
    scene->end();
    scene->freeLight(light);
    EXPECT_EQ(picture()[6], "........WWWWWWWW") << "the turned view mirrors the left half";
}

TEST_F(ScenePictures, ALightSwitchedOnAfterTheViewTurnedShinesUnderTheNewView) {
    gxLight* light = beginLitByLightTowardsMinusZ();
    const RenderState lit = litBothSides();
    // Facing the camera, turned away from the light.
    draw({{8, 0, 16, 12, 5}}, lit);
    // The view turns while a full-bright draw has the light off; the lit draw after it
    // switches the light on again.
    scene->setViewMatrix(&turnedRound);
    draw({{0, 0, 2, 2, -5}}, fullBright());
    Quad towards{8, 0, 16, 12, -5};
    towards.normal[2] = 1;
    draw({towards}, lit);
    scene->end();
    scene->freeLight(light);
    EXPECT_EQ(picture()[6], "WWWWWWWW........") << "lit on the mirrored side";
}

TEST_F(ScenePictures, EachDrawShowsItsOwnTextureAndAFreedTexturesPlaceGoesToTheNext) {
    gxCanvas* reds = texture(4, 4, 0, {{0, 0, 4, 4, red}});
    gxCanvas* greens = texture(4, 4, 0, {{0, 0, 4, 4, green}});
    // A frame of the left half in one texture and the right half in the other.
    const auto halves = [&](gxCanvas* left, gxCanvas* right) {
        RenderState state = fullBright(0);
        beginFrame();
        state.layers[0] = {left, nullptr, layerMultiply, 0};
        draw({{0, 0, 8, 12, 5}}, state);
        state.layers[0] = {right, nullptr, layerMultiply, 0};
        draw({{8, 0, 16, 12, 5}}, state);
        scene->end();
        return picture()[6];
    };
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(halves(reds, greens), "RRRRRRRRGGGGGGGG") << "frame " << frame;
    // The green texture goes; a blue one made after it may be given its GL name.
    canvases.pop_back();
    graphics->freeCanvas(greens);
    gxCanvas* blues = texture(4, 4, 0, {{0, 0, 4, 4, blue}});
    EXPECT_EQ(halves(reds, blues), "RRRRRRRRBBBBBBBB");
}

TEST_F(ScenePictures, TwoDPixelsOutsideTheViewportSurviveARender) {
    // GL holds an all-green image from this frame...
    beginFrame(0, 1, 0);
    scene->end();
    // ...then 2D drawing covers the buffer with white...
    target->setColor(0xFFFFFFFF);
    target->rect(0, 0, width, height, true);
    // ...and a render clears only its viewport.
    scene->begin({});
    scene->setViewport(4, 3, 8, 6);
    scene->clear(1, 0, 0, 1, 1, true, true);
    scene->end();
    EXPECT_EQ(picture(), (Picture{
                             "WWWWWWWWWWWWWWWW",
                             "WWWWWWWWWWWWWWWW",
                             "WWWWWWWWWWWWWWWW",
                             "WWWWRRRRRRRRWWWW",
                             "WWWWRRRRRRRRWWWW",
                             "WWWWRRRRRRRRWWWW",
                             "WWWWRRRRRRRRWWWW",
                             "WWWWRRRRRRRRWWWW",
                             "WWWWRRRRRRRRWWWW",
                             "WWWWWWWWWWWWWWWW",
                             "WWWWWWWWWWWWWWWW",
                             "WWWWWWWWWWWWWWWW",
                         }));
}

} // namespace
