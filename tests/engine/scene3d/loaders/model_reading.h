#pragma once

#include "scene_test_support.h"
#include "scratch_folder.h"

#include "scene3d/animation/animation.h"
#include "scene3d/loaders/model_file_reader.h"
#include "scene3d/meshes/meshes.h"

#include <fstream>
#include <string>
#include <vector>

// Tests of one model reader: each writes its fixture into a scratch folder and reads it
// back through the reader.
class ModelReading : public ::testing::Test {
protected:
    Mesh* read(ModelFileReader& reader, const std::vector<uint8_t>& bytes, const std::string& name,
               const Transform& conversion, int flags) {
        const std::string path = folder_.file(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return reader.load(path, conversion, flags);
    }

    ScratchFolder folder_;
};

// The first child of the entity with the name, as a mesh; null when there is none.
inline Mesh* childMesh(Entity* parent, const std::string& name) {
    for (Entity* child = parent->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getName() != name || !child->getModel()) continue;
        return child->getModel()->getMesh();
    }
    return nullptr;
}

inline std::vector<Vector> triangleCorners(const Surface& surface, int triangle) {
    std::vector<Vector> corners;
    for (uint16_t index : surface.triangle(triangle).verts)
        corners.push_back(surface.position(index));
    return corners;
}

// The length of the first sequence of the root's animator.
inline int sequenceLength(Mesh* root) {
    root->getAnimator()->setTime(0, 0);
    return root->getAnimator()->getLength();
}
