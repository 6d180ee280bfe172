// Textures loaded through the cache and drawn through a brush by the GL device, in one
// small windowed 3D mode (one GL context for the whole binary).

#include "gl_scene_mode.h"
#include "image_files.h"
#include "media/canvas/canvas.h"
#include "scene3d/materials/materials.h"
#include "scratch_folder.h"
#include "screen_letters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int width = 16;
constexpr int height = 4;

const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GlSceneEnvironment(width, height));
GlSceneMode* mode() { return GlSceneEnvironment::mode(); }

// The quad every case draws; it goes with the scene.
gxMesh* quad = nullptr;

class TexturePictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(mode()->scene, nullptr) << "no 3D device on the back canvas";
        scene = mode()->scene;
        if (!quad) quad = mode()->graphics->createMesh(4, 2, 0);
        ASSERT_NE(quad, nullptr);
        scene->setViewport(0, 0, width, height);
        // One unit a pixel, y up, the middle of the target at x = y = 0.
        scene->setOrthoProj(0, 20, width, height);
        scene->setViewMatrix(nullptr);
        scene->setWorldMatrix(nullptr);
        // Red on the left half of the picture, green on the right.
        TestImage halves{width, height, {}};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                halves.pixels.push_back(x < width / 2 ? 0xFFFF0000 : 0xFF00FF00);
        file = folder.file("Halves.bmp");
        ASSERT_TRUE(writeBmp24(file, halves));
    }
    void TearDown() override { clearTextureFilters(); }

    // The texture over the whole view, drawn with a full-bright white brush.
    std::string drawn(const Texture& texture) {
        DeviceVertex* v = quad->lock(true);
        const float x = width / 2.0f, y = height / 2.0f;
        const float corners[4][4] = {{-x, y, 0, 0}, {x, y, 1, 0}, {x, -y, 1, 1}, {-x, -y, 0, 1}};
        for (int i = 0; i < 4; ++i) {
            const float* c = corners[i];
            v[i] = {c[0], c[1], 5, 0, 0, -1, 0xFFFFFFFF, c[2], c[3], c[2], c[3]};
        }
        quad->setTriangle(0, 0, 1, 2);
        quad->setTriangle(1, 0, 2, 3);
        Brush brush;
        brush.setFX(fxFullBright);
        brush.setTexture(0, texture, 0);
        scene->begin({});
        scene->clear(0, 0, 0, 1, 1, true, true);
        scene->setRenderState(brush.getRenderState());
        scene->render(quad, 0, 4, 0, 2);
        scene->end();

        gxCanvas* target = gx_graphics->getBackCanvas();
        std::string row;
        target->lock();
        for (int x = 0; x < width; ++x) row += letterOf(target->getPixelFast(x, height / 2));
        target->unlock();
        return row;
    }

    ScratchFolder folder;
    std::string file;
    gxScene* scene = nullptr;
};

TEST_F(TexturePictures, ALoadedTextureIsDrawnAndRedrawnWhenItsCanvasChanges) {
    const Texture texture(file, canvasColor);
    ASSERT_NE(texture.getCanvas(0), nullptr);
    EXPECT_EQ(drawn(texture), "RRRRRRRRGGGGGGGG");

    gxCanvas* canvas = texture.getCanvas(0);
    canvas->setColor(0xFF0000FF);
    canvas->rect(0, 0, canvas->getWidth() / 4, canvas->getHeight(), true);
    EXPECT_EQ(drawn(texture), "BBBBRRRRGGGGGGGG") << "the changed canvas is uploaded again";
}

TEST_F(TexturePictures, AMipmappedTextureFromTheDefaultFilterIsDrawnAtItsSize) {
    resetTextureFilters();
    const Texture texture(file, 0);
    ASSERT_TRUE(texture.getFlags() & canvasMipmapped);
    EXPECT_EQ(drawn(texture), "RRRRRRRRGGGGGGGG");
}

TEST_F(TexturePictures, ThePositionOfATextureShiftsIt) {
    Texture texture(file, canvasColor);
    texture.setPosition(0.5f, 0);
    EXPECT_EQ(drawn(texture), "GGGGGGGGRRRRRRRR");
}

} // namespace
