#pragma once

#include "scene3d/loaders/model_file_reader.h"

// 3D Studio .3ds files: the editor's named triangle meshes and materials, then the
// keyframer's hierarchy, pivots and tracks. The file is read whole into memory; a chunk
// that claims to run past its parent is cut at the parent's end and ends the list, and
// values read past a chunk's end read as zeros, so damaged files load partly or fail, never
// read outside the bytes.
class ThreeDSReader : public ModelFileReader {
public:
    Mesh* load(const std::string& file, const Transform& conversion, int flags) override;
};

extern ThreeDSReader threeDSReader;
