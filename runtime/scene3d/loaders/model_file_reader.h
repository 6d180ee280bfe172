#pragma once

#include "scene3d/geometry/transform.h"

#include <string>

class Mesh;

// What a model load asks of a reader.
enum ModelLoadFlags {
    loadEverything = 0,
    loadStaticMesh = 1,    // no animation read, no Animator built
    loadAnimationOnly = 2, // no geometry or materials read
};

// The most levels that a model file's entities may nest, its top level being the first.
// Far more than any exporter writes. A reader refuses a file that nests deeper: the
// readers and the later walks of the tree (collapsing, copying, animating, drawing,
// freeing) go one call deeper per level, and a file must not be able to run them off the
// end of the stack. A reader that makes a root of its own above the file's entities (.x,
// .3ds) gives a tree of one level more.
constexpr int maxModelDepth = 1024;

// A reader of one model file format. Each reader class has one instance, a global that
// lives for the whole run, entered in the one list of readers (model_readers.cpp).
//
// load builds the model as a tree of entities, at most maxModelDepth levels of the file
// (and the reader's own root) deep, and gives its root, or null when the file cannot be
// read. Every entity it makes is parentless or inside that tree (entities left outside
// stay on the scene's root list); every Mesh gets its surfaces through MeshLoader.
// conversion carries the file's coordinates into the engine's (see ModelConversion);
// flags are ModelLoadFlags.
class ModelFileReader {
public:
    virtual Mesh* load(const std::string& file, const Transform& conversion, int flags) = 0;

protected:
    // Readers are never deleted through this interface.
    ~ModelFileReader() = default;
};
