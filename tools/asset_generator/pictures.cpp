#include "pictures.h"

#include "accessories.h"
#include "figure_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace figure;

namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb operator*(const Rgb& c, float s) { return {c.r * s, c.g * s, c.b * s}; }

Rgb mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t pack(const Rgb& c) {
    auto channel = [](float v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
    };
    return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

float smoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float fraction(float x) { return x - std::floor(x); }

// A fixed pseudo-random value in [0, 1) for a lattice point, the same on every machine.
float hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 static_cast<uint32_t>(seed) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

// Smooth noise in [0, 1) over a lattice of cells, repeating every period cells.
float valueNoise(float x, float y, int period, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = smoothStep(0, 1, x - x0), fy = smoothStep(0, 1, y - y0);
    auto corner = [&](int cx, int cy) {
        return hash(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
    };
    const float top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * fx;
    const float bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Three octaves of valueNoise, each twice as fine; still repeating every period cells.
float fractalNoise(float x, float y, int period, int seed) {
    float sum = 0, weight = 0.5f;
    for (int octave = 0; octave < 3; ++octave) {
        sum += weight * valueNoise(x, y, period, seed + octave);
        x *= 2;
        y *= 2;
        period *= 2;
        weight /= 2;
    }
    return sum / 0.875f;
}

// Calls paint(u, v, x, y) for every pixel of a region of the atlas; u and v run from 0
// to 1 over the region less its border and are held at the edge across the border.
void paintRegion(RgbPicture& picture, const AtlasRegion& region,
                 const std::function<Rgb(float, float, int, int)>& paint) {
    const float inner = static_cast<float>(region.width - 2 * atlasBorder);
    const float innerHeight = static_cast<float>(region.height - 2 * atlasBorder);
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x) {
            const float u = std::clamp((x - region.x - atlasBorder + 0.5f) / inner, 0.0f, 1.0f);
            const float v =
                std::clamp((y - region.y - atlasBorder + 0.5f) / innerHeight, 0.0f, 1.0f);
            picture.at(x, y) = pack(paint(u, v, x, y));
        }
    }
}

// Inside an ellipse around (0, 0): below 1.
float ellipse(float dx, float dy, float radiusX, float radiusY) {
    return (dx / radiusX) * (dx / radiusX) + (dy / radiusY) * (dy / radiusY);
}

const Rgb skin{232, 188, 158};
const Rgb hair{78, 50, 30};
const Rgb denim{52, 78, 122};
const Rgb shirtRed{165, 38, 32};

Rgb skinAt(int x, int y) {
    return skin * (0.97f + 0.05f * valueNoise(x / 6.0f, y / 6.0f, 1024, 3));
}

// A flannel check: dark bands across both ways, a thin light line, a little grain.
Rgb plaid(float across, float along, int x, int y) {
    const Rgb dark{45, 25, 30};
    Rgb c = shirtRed;
    if (fraction(across) < 0.22f) c = mix(c, dark, 0.55f);
    if (fraction(along) < 0.22f) c = mix(c, dark, 0.55f);
    if (std::fabs(fraction(across) - 0.6f) < 0.03f || std::fabs(fraction(along) - 0.6f) < 0.03f)
        c = mix(c, Rgb{230, 200, 120}, 0.35f);
    return c * (0.94f + 0.1f * hash(x, y, 11));
}

// Twill: fine diagonal ribs and faded patches.
Rgb denimAt(int x, int y) {
    const float rib = ((x + y) % 4 < 2) ? 1.08f : 0.94f;
    const float fade = fractalNoise(x / 10.0f, y / 10.0f, 1024, 5);
    return mix(denim * rib, Rgb{110, 135, 170}, 0.25f * smoothStep(0.45f, 0.8f, fade));
}

// The head's hairline: how far down from the crown (radians) the hair reaches, by the
// angle from the face's middle.
float hairline(float turn) {
    static const std::pair<float, float> points[] = {
        {0, 0.72f},    {0.9f, 0.92f}, {1.2f, 1.25f}, {1.32f, 1.6f}, {1.42f, 1.6f},
        {1.5f, 1.15f}, {1.8f, 1.15f}, {2.0f, 1.95f}, {pi, 2.0f},
    };
    for (size_t i = 1; i < std::size(points); ++i) {
        if (turn <= points[i].first) {
            const float t = (turn - points[i - 1].first) / (points[i].first - points[i - 1].first);
            return points[i - 1].second + t * (points[i].second - points[i - 1].second);
        }
    }
    return points[std::size(points) - 1].second;
}

// The face on the head's egg: turn is the angle around from the front (+ toward the
// figure's left), down the angle from the crown.
Rgb face(float u, float v, int x, int y) {
    const float turn = 2 * pi * u - pi;
    const float down = pi * v;
    const float level = pi / 2;
    Rgb c = skinAt(x, y);

    for (float side : {-1.0f, 1.0f}) {
        const float cheek = ellipse(turn - side * 0.5f, down - level - 0.28f, 0.16f, 0.1f);
        c = mix(c, Rgb{232, 150, 140}, 0.3f * (1 - smoothStep(0.3f, 1, cheek)));

        const float dx = turn + side * eyeTurn;
        const float dy = down - level + 0.02f;
        const float white = ellipse(dx, dy, 0.145f, 0.062f);
        if (white < 1) {
            c = Rgb{245, 245, 240};
            const float iris = ellipse(dx, dy + 0.005f, 0.0615f, 0.047f);
            if (iris < 1) c = iris < 0.2f ? Rgb{20, 15, 12} : Rgb{92, 62, 34};
            if (dy < 0 && white > 0.55f) c = Rgb{50, 32, 24};
        }
        const float brow = down - (level - 0.19f + 0.6f * dx * dx);
        if (std::fabs(dx) < 0.17f && std::fabs(brow) < 0.018f) c = hair;
    }
    const float mouth = down - (level + 0.43f - 1.2f * turn * turn);
    if (std::fabs(turn) < 0.2f && std::fabs(mouth) < 0.016f)
        c = Rgb{150, 60, 60};
    else if (std::fabs(turn) < 0.18f && mouth > 0 && mouth < 0.04f)
        c = mix(c, Rgb{210, 120, 110}, 0.5f);

    const float edge = hairline(std::fabs(turn)) + 0.03f * (hash(x / 2, 0, 7) - 0.5f);
    if (down < edge) {
        const float strands = valueNoise(u * 96, down * 4, 96, 9);
        c = hair * (0.8f + 0.35f * strands);
    }
    return c;
}

// The torso from the collar down to the crotch: shirt, buttons, belt and buckle,
// trousers. u runs around from the back (the front at 0.5).
Rgb torso(float u, float v, int x, int y) {
    const float at = torsoTop - v * (torsoTop - torsoBottom);
    const float turn = 2 * pi * u - pi;
    if (at > 0.832f) return Rgb{235, 228, 210} * (at < 0.835f ? 0.85f : 1.0f);
    if (at > beltTop) {
        Rgb c = plaid(u * 10, v * 8.4f, x, y);
        if (std::fabs(turn) < 0.05f) c = c * 1.08f;
        for (int k = 0; k < 5; ++k)
            if (ellipse(turn, at - (0.62f + 0.045f * k), 0.045f, 0.0036f) < 1)
                c = Rgb{235, 230, 215};
        return c;
    }
    if (at > beltBottom) {
        const Rgb leather =
            Rgb{70, 42, 24} * (0.9f + 0.2f * valueNoise(x / 3.0f, y / 3.0f, 1024, 13));
        const float margin = std::min(at - beltBottom, beltTop - at);
        if (std::fabs(turn) < 0.2f)
            return std::fabs(turn) < 0.13f && margin > 0.005f ? leather * 0.7f : Rgb{205, 170, 70};
        return margin < 0.003f ? mix(leather, Rgb{180, 150, 100}, 0.5f) : leather;
    }
    Rgb c = denimAt(x, y);
    if (std::fabs(std::fabs(turn) - 0.1f) < 0.012f && at > 0.5f)
        c = mix(c, Rgb{190, 150, 80}, 0.5f);
    return c;
}

// An arm from the shoulder: a short plaid sleeve with a hem, then skin.
Rgb arm(float u, float v, int x, int y) {
    if (v < sleeveEnd - 0.04f) return plaid(u * 5, v * 7.2f, x, y);
    if (v < sleeveEnd) return plaid(u * 5, v * 7.2f, x, y) * 0.75f;
    return skinAt(x, y);
}

// A trouser leg: denim with stitched side seams and a hem.
Rgb leg(float u, float v, int x, int y) {
    Rgb c = denimAt(x, y);
    if (std::fabs(u - 0.25f) < 0.008f || std::fabs(u - 0.75f) < 0.008f)
        c = mix(c, Rgb{150, 130, 90}, 0.6f);
    if (v > 0.94f) c = c * 0.85f;
    if (std::fabs(v - 0.93f) < 0.004f) c = mix(c, Rgb{190, 150, 80}, 0.6f);
    return c;
}

// A shoe: u 0 on top, 0.5 under the sole; v from the heel to the toe.
Rgb shoe(float u, float v, int x, int y) {
    const float fromSole = std::fabs(u - 0.5f);
    if (fromSole < 0.17f) return Rgb{40, 34, 30};
    if (fromSole < 0.2f) return Rgb{170, 140, 100};
    if (fromSole > 0.44f && v > 0.3f && v < 0.55f && fraction(v * 30) < 0.35f)
        return Rgb{230, 225, 210};
    const float shine = valueNoise(x / 5.0f, y / 5.0f, 1024, 17);
    return Rgb{105, 60, 32} * (0.85f + 0.3f * shine);
}

} // namespace

RgbPicture groundPicture() {
    const int size = 128, stone = 64;
    RgbPicture picture(size, size);
    for (int y = 0; y < size; ++y) {
        const int row = y / stone;
        for (int x = 0; x < size; ++x) {
            const int shifted = (x + row * stone / 2) % size;
            const int column = shifted / stone;
            const int lx = shifted % stone, ly = y % stone;
            const int edge = std::min({lx, stone - 1 - lx, ly, stone - 1 - ly});
            const float grain = fractalNoise(x / 16.0f, y / 16.0f, size / 16, 1);
            if (edge < 2) {
                picture.at(x, y) = pack(Rgb{95, 88, 78} * (0.85f + 0.3f * grain));
                continue;
            }
            const float tone = 0.82f + 0.3f * hash(row, column, 2);
            Rgb c = Rgb{152, 146, 134} * (tone * (0.8f + 0.35f * grain));
            c = c * (0.94f + 0.12f * hash(x, y, 4));
            if (edge < 7) {
                const bool lit = lx < 7 || ly < 7;
                c = c * (lit ? 1 + 0.025f * (7 - edge) : 1 - 0.035f * (7 - edge));
            }
            picture.at(x, y) = pack(c);
        }
    }
    return picture;
}

RgbPicture clothesPicture() {
    RgbPicture picture(atlasSize, atlasSize);
    std::fill(picture.pixels.begin(), picture.pixels.end(), pack(Rgb{128, 128, 128}));
    paintRegion(picture, headRegion, face);
    paintRegion(picture, torsoRegion, torso);
    paintRegion(picture, armRegion, arm);
    paintRegion(picture, legRegion, leg);
    paintRegion(picture, skinRegion, [](float, float, int x, int y) { return skinAt(x, y); });
    paintRegion(picture, shoeRegion, shoe);
    return picture;
}

RgbPicture hatPicture() {
    const int size = hatPictureSize;
    const int bandStart = static_cast<int>(0.75f * size);
    RgbPicture picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb c;
            if (y < bandStart) {
                // Basket weave: blocks of strands that run across and along by turns.
                const bool across = ((x / 8) + (y / 8)) % 2 == 0;
                const int position = across ? y % 8 : x % 8;
                c = Rgb{218, 188, 122} * (0.86f + 0.14f * std::sin(2 * pi * position / 4));
                if (position == 0) c = c * 0.8f;
                c = c * (0.93f + 0.12f * hash(x, y, 21));
            } else {
                c = (y % 2 ? Rgb{32, 42, 96} : Rgb{36, 47, 104});
                if (y >= bandStart + 12 && y < bandStart + 16) c = Rgb{180, 40, 45};
            }
            picture.at(x, y) = pack(c);
        }
    }
    return picture;
}

RgbPicture glassesPicture() {
    const int size = glassesPictureSize;
    RgbPicture picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb c;
            if (x < size / 2) {
                // Green acetate, clouded: no other part of the figure is green, so the
                // frame is easy to tell on the screen.
                const float spots = fractalNoise(x / 6.0f, y / 6.0f, 1024, 31);
                c = mix(Rgb{22, 96, 48}, Rgb{80, 200, 110}, smoothStep(0.4f, 0.75f, spots));
            } else {
                const float t = static_cast<float>(y) / (size - 1);
                c = mix(Rgb{70, 90, 120}, Rgb{18, 24, 40}, t);
                if (std::fabs((x - size / 2) - 0.6f * y - 6) < 3)
                    c = mix(c, Rgb{230, 235, 245}, 0.35f);
            }
            picture.at(x, y) = pack(c);
        }
    }
    return picture;
}
