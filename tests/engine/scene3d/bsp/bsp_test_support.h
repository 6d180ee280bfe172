#pragma once

// Levels written by the test into a scratch folder and loaded by LoadBSP on a 3D mode
// whose device records instead of drawing.

#include "bsp_files.h"
#include "command_test_support.h"
#include "image_files.h"
#include "scene3d/bsp/bsp.h"
#include "scene3d/bsp/bsp_rep.h"
#include "scene3d/collision/mesh_tree.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/world/command_frame.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

class BSPLevelTest : public ::testing::Test {
protected:
    std::string write(const BspLevelSpec& level, const std::string& name = "level.bsp") {
        const std::string path = folder_.file(name);
        std::ofstream(path, std::ios::binary) << bspLevelFile(level);
        return path;
    }

    // LoadBSP of the level in a fresh 3D mode; the body gets the entity's handle (0 when
    // the level was refused).
    template <typename Body> void withLoaded(const BspLevelSpec& level, float gammaAdj, Body body) {
        const std::string path = write(level);
        withAndWithoutDebugger([&](bool) {
            open3DModeWithTextures();
            body(call<int>("LoadBSP", text(path), gammaAdj, 0));
        });
    }

    ScratchFolder folder_;
};

inline const BSPRep& repOf(int handle) { return entityAt(handle)->getModel()->getBSP()->getRep(); }

inline size_t collisionTriangles(const BSPRep& rep) {
    size_t count = 0;
    for (const MeshTreeNode* leaf : rep.collider().leaves()) count += leaf->triangles.size();
    return count;
}

inline RecordingDevice* recorder() {
    return static_cast<RecordingDevice*>(currentScene->getDevice());
}

inline TestImage filled(int width, int height, uint32_t argb) {
    TestImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, argb);
    return image;
}
