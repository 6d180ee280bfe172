/*
 * Derives the hat line, the skeleton's joint table and the atlas texture rectangles from the
 * shared figure constants.
 */
#include "figure_layout.h"

#include <cmath>

namespace figure {

// On an ellipse the section shrinks to fraction s at height R·√(1 − s²): with s = 0.9 and
// headRadiusY = 6.44, that is ≈ 2.81.
float hatLineAbove() { return headRadiusY * std::sqrt(1 - hatLineSection * hatLineSection); }

const std::array<BoneInfo, boneCount>& bones() {
    const float h = height;
    // The table is built once, on the first call. Each joint is in body space; for example, the
    // hips sit at ground + 0.52 × 92 ≈ 3.8 + 47.84 ≈ 51.6.
    static const std::array<BoneInfo, boneCount> table = {{
        {"hips", -1, {0, at(0.52f), 0}},
        {"spine", hips, {0, at(0.6f), 0.004f * h}},
        {"chest", spine, {0, at(0.7f), 0.002f * h}},
        {"neck", chest, {0, at(0.83f), 0.004f * h}},
        {"head", neck, {0, at(0.875f), 0}},
        {"hat_bone", head, headCentre + Vector(0, hatLineAbove(), 0)},
        {"upper_arm_r", chest, {-0.115f * h, at(0.815f), 0}},
        {"lower_arm_r", upperArmR, {-0.125f * h, at(0.64f), 0.006f * h}},
        {"hand_r", lowerArmR, {-0.13f * h, at(0.475f), 0}},
        {"upper_arm_l", chest, {0.115f * h, at(0.815f), 0}},
        {"lower_arm_l", upperArmL, {0.125f * h, at(0.64f), 0.006f * h}},
        {"hand_l", lowerArmL, {0.13f * h, at(0.475f), 0}},
        {"upper_leg_r", hips, {-0.052f * h, at(0.5f), 0}},
        {"lower_leg_r", upperLegR, {-0.055f * h, at(0.28f), -0.005f * h}},
        {"foot_r", lowerLegR, {-0.056f * h, at(0.045f), 0.008f * h}},
        {"upper_leg_l", hips, {0.052f * h, at(0.5f), 0}},
        {"lower_leg_l", upperLegL, {0.055f * h, at(0.28f), -0.005f * h}},
        {"foot_l", lowerLegL, {0.056f * h, at(0.045f), 0.008f * h}},
    }};
    return table;
}

UvRect AtlasRegion::uv() const {
    const float side = static_cast<float>(atlasSize);
    const int b = atlasBorder;
    // The head region gives (0 + 4)/512 ≈ 0.008 to (256 − 4)/512 ≈ 0.492 on both axes.
    return {(x + b) / side, (y + b) / side, (x + width - b) / side, (y + height - b) / side};
}

} // namespace figure
