#pragma once

#include "scene3d/entities/emitted_channel.h"
#include "scene3d/geometry/vector.h"

// What an emitting object needs of a sound: to start it in 3D at a place with a velocity.
class EmittableSound {
public:
    // The channel it plays on, or null when none could be had.
    virtual EmittedChannel* play3d(const Vector& position, const Vector& velocity) = 0;

protected:
    ~EmittableSound() = default;
};
