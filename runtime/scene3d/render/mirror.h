#pragma once

#include "scene3d/entities/scene_object.h"

// An entity that makes every camera draw the world once more, reflected in the mirror's
// local y = 0 plane. It draws nothing itself.
class Mirror : public SceneObject {
public:
    Mirror() = default;
    Mirror(const Mirror& source) = default;

    Mirror* getMirror() override { return this; }
    SceneObject* clone() override { return new Mirror(*this); }
};
