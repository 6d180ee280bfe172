#pragma once

#include "figure_layout.h"

#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/vector.h"

#include <array>

// The figure's animation, one pose a frame: frames 0 to 40 a greeting wave from
// standing, frames 41 to 160 a walk in place of seven strides that loops (frame 160 is
// frame 41 again, so that a sequence cut from 41 to 160 plays on without a jump).
namespace figure {

constexpr int lastFrame = 160;
constexpr int walkFirstFrame = 41;
constexpr int strideCount = 7;

struct Pose {
    // Each bone's rotation against its rest pose, in its parent's space.
    std::array<Quat, boneCount> rotations;
    // How far the hips are moved from their rest position.
    Vector hipsOffset;
};

Pose poseAt(int frame);

} // namespace figure
