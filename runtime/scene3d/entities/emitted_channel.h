#pragma once

#include "scene3d/geometry/vector.h"

// What an emitting object needs of a playing 3D sound channel: whether it still plays,
// and to move it. The object does not own its channels; the audio side keeps each one
// alive while it plays and for as long as a program may hold its handle.
class EmittedChannel {
public:
    virtual bool isPlaying() = 0;
    virtual void set3d(const Vector& position, const Vector& velocity) = 0;

protected:
    ~EmittedChannel() = default;
};
