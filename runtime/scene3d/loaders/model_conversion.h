#pragma once

#include "scene3d/geometry/transform.h"

// The conversion Transform of one load and what the .x and .3ds readers derive from it
// once: whether it changes anything at all (when not, a reader converts nothing, not
// even by normalising rotation keys), and whether it mirrors (then every triangle's
// winding and the sense of every rotation angle is reversed).
struct ModelConversion {
    explicit ModelConversion(const Transform& tform);

    Transform tform;
    bool converting;
    bool mirrored;
};
