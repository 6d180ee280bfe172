#pragma once

#include "scene3d/loaders/model_file_reader.h"

// The reader of the engine's own chunked model format, files with the extension "e3d".
// The format is in the engine's own coordinates: the conversion and the flags are
// ignored, so every load reads the whole model.
class E3DReader : public ModelFileReader {
public:
    Mesh* load(const std::string& file, const Transform& conversion, int flags) override;
};

extern E3DReader e3dReader;
