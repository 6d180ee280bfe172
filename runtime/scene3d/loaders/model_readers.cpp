/*
 * Maps a model file's extension to its reader and runs that reader with the extension's
 * conversion. For the length of the load, the texture path is set to the model's folder, and it is
 * set back to "" afterwards.
 */
#include "scene3d/loaders/model_loading.h"

#include "core/files/path_names.h"
#include "scene3d/loaders/e3d_reader.h"
#include "scene3d/loaders/model_file_reader.h"
#include "scene3d/loaders/three_ds_reader.h"
#include "scene3d/loaders/x_file_reader.h"
#include "scene3d/materials/texture_filters.h"

namespace {

struct ReaderEntry {
    const char* extension;
    ModelFileReader* reader;
};

// The one list of model formats: a format is its reader's file and its line here.
const ReaderEntry readers[] = {
    {"x", &xFileReader},
    {"3ds", &threeDSReader},
    {"e3d", &e3dReader},
};

// A linear scan with exact string comparison, so "3DS" finds no reader.
ModelFileReader* readerFor(const std::string& extension) {
    for (const ReaderEntry& entry : readers)
        if (extension == entry.extension) return entry.reader;
    return nullptr;
}

} // namespace

Mesh* loadModelFile(const std::string& file, int flags) {
    // Takes the text after the last dot even when that dot is in a folder name. For example,
    // "a.b/mesh" yields "b/mesh", which no reader takes.
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) return nullptr;
    const std::string extension = file.substr(dot + 1);
    ModelFileReader* reader = readerFor(extension);
    if (!reader) return nullptr;
    const Transform conversion = loaderMatrixFor(extension);
    setTexturePath(folderOfPath(file));
    Mesh* root = reader->load(file, conversion, flags);
    // Reset whether or not the reader succeeded.
    setTexturePath("");
    return root;
}
