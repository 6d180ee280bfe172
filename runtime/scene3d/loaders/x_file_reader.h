#pragma once

#include "scene3d/loaders/model_file_reader.h"

// DirectX .x files, text or binary: frames become a tree of meshes under a new root,
// their meshes surfaces, materials brushes, and the keys of the animation sets one
// sequence of an animator over the whole tree. Faces, material indices and vertex
// colours that name something the file does not have are skipped.
class XFileReader : public ModelFileReader {
public:
    Mesh* load(const std::string& file, const Transform& conversion, int flags) override;
};

extern XFileReader xFileReader;
