#pragma once

#include "damaged_files.h"
#include "scratch_folder.h"

#include "scene3d/loaders/mesh_loader.h"
#include "scene3d/loaders/model_file_reader.h"
#include "scene3d/meshes/meshes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// Whether every triangle of every surface in the tree names vertices its surface has.
inline bool trianglesInside(Entity* entity) {
    if (Model* model = entity->getModel()) {
        if (Mesh* mesh = model->getMesh()) {
            for (const Surface* surface : mesh->getSurfaces())
                for (int t = 0; t < surface->triangleCount(); ++t)
                    for (uint16_t index : surface->triangle(t).verts)
                        if (index >= surface->vertexCount()) return false;
        }
    }
    for (Entity* child = entity->getFirstChild(); child; child = child->getNextSibling())
        if (!trianglesInside(child)) return false;
    return true;
}

// Feeds the reader every truncation and a bounded set of byte flips of a good file: each
// must load a consistent tree or nothing, with every build of the mesh builder ended.
// The good file itself must load, so that a reader refusing everything cannot pass.
inline void expectCleanLoadsOfDamagedCopies(ModelFileReader& reader,
                                            const std::vector<uint8_t>& good,
                                            const std::string& name, const Transform& conversion) {
    ScratchFolder folder;
    const std::string path = folder.file(name);
    auto load = [&](const std::vector<uint8_t>& bytes, size_t where) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        Mesh* root = reader.load(path, conversion, 0);
        EXPECT_EQ(MeshLoader::openBuilds(), 0) << "damaged at byte " << where;
        if (!root) return;
        EXPECT_TRUE(trianglesInside(root)) << "damaged at byte " << where;
        delete root;
    };
    load(good, good.size());
    forEachTruncation(good, load);
    forEachByteFlip(good, 256, load);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(good.data()),
               static_cast<std::streamsize>(good.size()));
    Mesh* root = reader.load(path, conversion, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->getFirstChild() == nullptr && root->getSurfaces().empty());
    delete root;
}
