#pragma once

#include "scene3d/entities/scene_object.h"

// The invisible node of the hierarchy: a scene object with nothing of its own that copies
// as a Pivot.
class Pivot : public SceneObject {
public:
    Pivot() = default;
    Pivot(const Pivot& source) = default;

    Pivot* clone() override { return new Pivot(*this); }
};
