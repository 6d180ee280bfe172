// LoadMD2 of damaged MD2 files, in a build that stops at the first memory fault or
// undefined behaviour: every damaged file gives a model that animates and draws, or no
// model at all.

#include "command_test_support.h"
#include "damaged_files.h"
#include "image_files.h"
#include "md2_files.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/loaders/md2_model.h"
#include "scene3d/loaders/md2_normals.h"
#include "scene3d/loaders/md2_reader.h"
#include "scene3d/render/render_context.h"
#include "scene3d/world/command_frame.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a loaded model holds agrees with itself.
void expectConsistent(const MD2Data& data, size_t where) {
    // Every triangle index must be below the vertex count, every frame must hold exactly that many
    // vertices, and every normal index must fall inside the normal table; 65536 vertices is the
    // most a 16-bit triangle index can reach.
    const int vertices = data.vertexCount();
    EXPECT_FALSE(data.frames.empty()) << "damaged at byte " << where;
    EXPECT_LE(vertices, 65536) << "damaged at byte " << where;
    for (const uint16_t index : data.triangles) EXPECT_LT(index, vertices) << where;
    for (const MD2FrameData& frame : data.frames) {
        EXPECT_EQ(static_cast<int>(frame.vertices.size()), vertices) << where;
        for (const MD2PackedVertex& vertex : frame.vertices)
            EXPECT_LT(vertex.normal, md2NormalCount) << where;
    }
}

class DamagedMD2 : public InScratchFolder {};

TEST_F(DamagedMD2, LoadsWholeOrNotAtAll) {
    // A square model with an extra texture coordinate and a second triangle, so the file holds
    // more than the minimum to damage.
    MD2Spec spec = md2Square(3);
    spec.texCoords.push_back({32, 16});
    spec.triangles.push_back({{1, 3, 2}, {4, 3, 2}});
    const std::vector<uint8_t> bytes = md2Bytes(spec);
    const std::string path = folder_.file("damaged.md2");
    int loaded = 0, refused = 0;
    const BodyRun run = runBody(
        [&] {
            open3DMode();
            // Mesh creation and destruction go through hooks, set here to make plain gxMesh
            // objects on the scene's device and delete them.
            sceneDeviceHooks.createMesh = [](gxScene* scene, int maxVerts, int maxTris) {
                return new gxMesh(scene->getDevice(), maxVerts, maxTris);
            };
            sceneDeviceHooks.destroyMesh = [](gxMesh* mesh) { delete mesh; };
            // A camera context whose world frustum equals its camera frustum, used to render the
            // MD2 directly.
            RenderContext camera;
            camera.cameraFrustum = Frustum(1, 1000, 2, 2);
            camera.worldFrustum = camera.cameraFrustum;
            const auto load = [&](const std::vector<uint8_t>& damaged, size_t where) {
                MD2Data data;
                // The reader is checked on its own first: any data it accepts must agree with
                // itself.
                if (readMD2(damaged, data)) expectConsistent(data, where);
                ASSERT_TRUE(writeBytes(path, damaged));
                const int handle = call<int>("LoadMD2", new RuntimeString(path), 0);
                // A refused file is counted, and the case moves on to the next copy.
                if (handle == 0) {
                    ++refused;
                    return;
                }
                ++loaded;
                call("PositionEntity", handle, 0.0f, 0.0f, 10.0f, 0);
                MD2* md2 = entityAt(handle)->getModel()->getMD2();
                // Each animation mode 1, 2 and 3 runs for four world updates, each followed by a
                // full render pass of the MD2 and a flush of its opaque queue.
                for (const int mode : {1, 2, 3}) {
                    call("AnimateMD2", handle, mode, 0.7f, 0, 9999, 2.0f);
                    for (int update = 0; update < 4; ++update) {
                        call("UpdateWorld", 1.0f);
                        md2->beginRender(1);
                        md2->beginCamera({0, 0, 0});
                        md2->render(camera);
                        md2->flushQueue(currentScene, Model::opaqueQueue);
                    }
                }
                call("FreeEntity", handle);
            };
            forEachTruncation(bytes, load);
            forEachByteFlip(bytes, 96, load);
        },
        false);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.errors.empty());
    EXPECT_GT(loaded, 0) << "flips of unused bytes leave a model that loads";
    EXPECT_GE(refused, static_cast<int>(bytes.size())) << "every truncation is refused";
}

} // namespace
