#include "figure_animation.h"

#include "scene3d/geometry/rotation_angles.h"

#include <algorithm>
#include <cmath>

namespace figure {
namespace {

// Angles in degrees. With the engine's convention a positive pitch swings a limb that
// hangs down toward the front (-z), a positive roll swings it toward +x (the figure's
// left) and a positive yaw turns the front toward +x.
Quat turn(float pitch, float yaw = 0, float roll = 0) {
    const float toRadians = pi / 180;
    return rotationQuat(pitch * toRadians, yaw * toRadians, roll * toRadians);
}

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float positive(float x) { return std::max(0.0f, x); }

// Hanging arms, slightly bent, and a breath in the chest.
void relaxedStand(Pose& pose, int frame) {
    const float breath = std::sin(2 * pi * frame / 40.0f);
    pose.rotations[chest] = turn(1.5f * breath);
    pose.rotations[upperArmL] = turn(2, 0, 3);
    pose.rotations[lowerArmL] = turn(12);
    pose.rotations[handL] = turn(4);
    pose.rotations[upperArmR] = turn(2, 0, -3);
    pose.rotations[lowerArmR] = turn(12);
    pose.rotations[handR] = turn(4);
}

// Frames 0 to 40: the right arm goes up, the hand waves three times, the arm comes down.
Pose wave(int frame) {
    Pose pose;
    relaxedStand(pose, frame);
    const float f = static_cast<float>(frame);
    const float raised = smooth(f / 8) * (1 - smooth((f - 32) / 8));
    const float sway = std::sin(2 * pi * std::max(0.0f, f - 8) / 8) * smooth((f - 6) / 4) *
                       (1 - smooth((f - 30) / 4));
    pose.rotations[upperArmR] = turn(2 * (1 - raised), 20 * raised, -3 - 92 * raised);
    pose.rotations[lowerArmR] = turn(12 * (1 - raised), 0, -(80 + 25 * sway) * raised);
    pose.rotations[handR] = turn(4, 0, -10 * sway * raised);
    pose.rotations[chest] = turn(0, 0, 3 * raised);
    pose.rotations[head] = turn(-4 * raised, -6 * raised, -5 * raised);
    return pose;
}

// One leg at its stride phase: the thigh is furthest forward at a quarter turn (the
// heel strikes), furthest back at three quarters (the toes leave), and the knee bends
// most early in the swing.
void leg(Pose& pose, Bone thigh, Bone shin, Bone foot, float phase) {
    const float thighPitch = 3 + 24 * std::sin(phase);
    const float knee = 6 + 55 * std::pow(positive(std::cos(phase + 0.4f)), 1.6f);
    const float toesDown = 12 * std::pow(positive(std::cos(phase + 0.9f)), 4.0f);
    pose.rotations[thigh] = turn(thighPitch);
    pose.rotations[shin] = turn(-knee);
    pose.rotations[foot] = turn(-0.9f * (thighPitch - knee) - toesDown);
}

// An arm swinging against the leg of its side.
void arm(Pose& pose, Bone upper, Bone lower, Bone hand, float phase, float side) {
    pose.rotations[upper] = turn(-18 * std::sin(phase), 0, 4 * side);
    pose.rotations[lower] = turn(14 + 12 * positive(-std::sin(phase)));
    pose.rotations[hand] = turn(5);
}

// Frames 41 to 160: seven strides, the hips low at each heel strike and high between,
// turning with the forward leg while the shoulders turn against them.
Pose walk(int frame) {
    Pose pose;
    const float phase = 2 * pi * static_cast<float>((frame - walkFirstFrame) * strideCount) /
                        static_cast<float>(lastFrame - walkFirstFrame);
    leg(pose, upperLegR, lowerLegR, footR, phase);
    leg(pose, upperLegL, lowerLegL, footL, phase + pi);
    arm(pose, upperArmR, lowerArmR, handR, phase, -1);
    arm(pose, upperArmL, lowerArmL, handL, phase + pi, 1);
    pose.hipsOffset = Vector(0, 0.8f * std::cos(2 * phase) - 0.6f, 0);
    pose.rotations[hips] = turn(0, 6 * std::sin(phase), 3 * std::cos(phase));
    pose.rotations[spine] = turn(2, -3 * std::sin(phase), -1.5f * std::cos(phase));
    pose.rotations[chest] = turn(1, -4 * std::sin(phase), -1.5f * std::cos(phase));
    pose.rotations[head] = turn(-3 + 1.5f * std::cos(2 * phase), 1 * std::sin(phase));
    return pose;
}

} // namespace

Pose poseAt(int frame) { return frame < walkFirstFrame ? wave(frame) : walk(frame); }

} // namespace figure
