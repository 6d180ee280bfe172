#pragma once

#include "shape_builder.h"

#include "scene3d/geometry/vector.h"

#include <array>

// The measures that the figure, its clothing texture and its accessories share. Units
// are the model's own; the viewer shows them at 0.04 world units each. The figure stands
// at the origin facing -z (toward the viewer's camera), its right hand on the -x side.
namespace figure {

constexpr float height = 92;     // soles to the top of the head
constexpr float standHeight = 3; // the round stand the figure stands on
constexpr float standRadius = 30;
constexpr float shadowLift = 0.8f; // the shadow lies this far above the stand's top
constexpr float ground = standHeight + shadowLift;

// A height given as a fraction of the figure's height, above the soles.
constexpr float at(float fraction) { return ground + fraction * height; }

// The bones in file order: a parent comes before its children, children in order.
enum Bone {
    hips,
    spine,
    chest,
    neck,
    head,
    hatBone,
    upperArmR,
    lowerArmR,
    handR,
    upperArmL,
    lowerArmL,
    handL,
    upperLegR,
    lowerLegR,
    footR,
    upperLegL,
    lowerLegL,
    footL,
    boneCount
};

struct BoneInfo {
    const char* name;
    int parent;   // -1: the body mesh itself
    Vector joint; // where the bone turns, in the body's space
};

// Every bone of the skeleton, indexed by Bone.
const std::array<BoneInfo, boneCount>& bones();

// The head: an egg around its centre, radii across (x), up (y) and deep (z).
const Vector headCentre{0, at(0.93f), -0.006f * height};
constexpr float headRadiusX = 0.053f * height;
constexpr float headRadiusY = 0.07f * height;
constexpr float headRadiusZ = 0.06f * height;
// hat_bone sits on the head where its section has shrunk to this fraction of the
// widest; a hat's inner rim goes there.
constexpr float hatLineSection = 0.9f;
// How far above the head's centre the hat line lies.
float hatLineAbove();
// The eyes: at the head's widest section, turned this many radians from the front.
constexpr float eyeTurn = 0.36f;

// The regions of the clothing texture, in pixels of its square side.
constexpr int atlasSize = 512;
struct AtlasRegion {
    int x, y, width, height;
    // The region less a border of four pixels, so that filtering stays inside.
    UvRect uv() const;
};
constexpr int atlasBorder = 4;
constexpr AtlasRegion headRegion{0, 0, 256, 256};
constexpr AtlasRegion torsoRegion{256, 0, 256, 256};
constexpr AtlasRegion armRegion{0, 256, 128, 256};
constexpr AtlasRegion legRegion{128, 256, 128, 256};
constexpr AtlasRegion skinRegion{256, 256, 128, 128};
constexpr AtlasRegion shoeRegion{384, 256, 128, 128};

// The torso's texture v runs from its top (v 0) down to the crotch (v 1); the belt
// lies between these fractions of the figure's height.
constexpr float torsoTop = 0.85f;
constexpr float torsoBottom = 0.455f;
constexpr float beltTop = 0.592f;
constexpr float beltBottom = 0.568f;
constexpr float torsoV(float fraction) { return (torsoTop - fraction) / (torsoTop - torsoBottom); }
// Along an arm (v 0 at the shoulder, 1 at the wrist) the sleeve ends here.
constexpr float sleeveEnd = 0.4f;

} // namespace figure
