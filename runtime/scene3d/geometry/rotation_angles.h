#pragma once

#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/vector.h"

// The one rotation convention of the engine, angles in radians: a rotation from angles
// is yaw about y times pitch about x times roll about z, so roll applies first. With no
// rotation the axes are +x, +y, +z; a positive yaw turns k from +z toward -x, a positive
// pitch turns k toward -y, a positive roll turns i toward +y.
Quat rotationQuat(float pitch, float yaw, float roll);

// The angles read back from a rotation; for |pitch| below a quarter turn they are the
// ones rotationQuat was given.
float quatPitch(const Quat& q);
float quatYaw(const Quat& q);
float quatRoll(const Quat& q);

// The pitch and yaw that turn +z onto direction v (the k axis of rotationQuat(pitch, yaw, 0)).
float vectorPitch(const Vector& v);
float vectorYaw(const Vector& v);
