/*
 * Chooses texture surface formats from a device's candidates, and a depth for the depth buffer.
 * Each of four kinds (colour, alpha, colour with alpha, masked) fills two adjacent output slots.
 * Variant 0 stops at the first depth limit that gives a match, while variant 1 widens the limit up
 * to 32 bits. Formats are scored by counting mask bits, ties go to the smaller depth, and primary
 * is the last resort.
 */
#include "media/graphics/texture_formats.h"

#include <bitset>

namespace {

// Counts set bits: 0x00FF0000 gives 8.
int bitsOf(uint32_t mask) { return static_cast<int>(std::bitset<32>(mask).count()); }
int alphaBits(const SurfaceFormat& f) { return bitsOf(f.alphaMask); }
int colourBits(const SurfaceFormat& f) { return bitsOf(f.redMask | f.greenMask | f.blueMask); }

enum class Kind { colour, alpha, colourAlpha, masked };

bool qualifies(Kind kind, const SurfaceFormat& f) {
    switch (kind) {
    case Kind::colour: return colourBits(f) > 0;
    case Kind::alpha: return alphaBits(f) > 0;
    // 16-bit formats with 8 alpha bits keep too little colour for this kind.
    case Kind::colourAlpha:
        return alphaBits(f) > 0 && colourBits(f) > 0 && !(f.depth == 16 && alphaBits(f) == 8);
    case Kind::masked: return alphaBits(f) > 0 && colourBits(f) > 0;
    }
    return false;
}

int scoreOf(Kind kind, const SurfaceFormat& f) {
    return kind == Kind::colour || kind == Kind::masked ? colourBits(f) : alphaBits(f);
}

SurfaceFormat choose(Kind kind, int variant, const std::vector<SurfaceFormat>& candidates,
                     const SurfaceFormat& primary) {
    const SurfaceFormat* best = nullptr;
    // The limit starts at primary's depth and grows by 8 up to 32. Primary 16 gives limits 16, 24
    // and 32, and primary 32 gives one pass. The masked kind ignores the limit.
    for (int limit = primary.depth; limit <= 32; limit += 8) {
        for (const SurfaceFormat& f : candidates) {
            if (!qualifies(kind, f) || (kind != Kind::masked && f.depth > limit)) continue;
            const int score = scoreOf(kind, f);
            // best carries over between passes, so a wider limit replaces it only with a higher
            // score, or an equal score at a smaller depth. On a full tie the earlier candidate
            // stays.
            if (!best || score > scoreOf(kind, *best) ||
                (score == scoreOf(kind, *best) && f.depth < best->depth))
                best = &f;
        }
        // For example, with primary 16 and candidates 16-bit 5:6:5 (16 colour bits) and 32-bit
        // 8:8:8 (24 colour bits), colour variant 0 stops with the 16-bit format and variant 1 goes
        // on to the 32-bit one.
        if (best && variant == 0) break;
    }
    if (best) return *best;
    if (kind == Kind::colourAlpha) {
        const SurfaceFormat* fallback = nullptr;
        for (const SurfaceFormat& f : candidates)
            if (f.depth == 16 && alphaBits(f) == 8) fallback = &f;
        if (fallback) return *fallback;
    }
    return primary;
}

} // namespace

void chooseTextureFormats(const std::vector<SurfaceFormat>& candidates,
                          const SurfaceFormat& primary, SurfaceFormat out[textureFormatCount]) {
    const struct {
        Kind kind;
        int slot;
    } kinds[] = {{Kind::colour, colourFormat},
                 {Kind::alpha, alphaFormat},
                 {Kind::colourAlpha, colourAlphaFormat},
                 {Kind::masked, maskedFormat}};
    // Variant 0 goes to the kind's slot and variant 1 to the slot after it.
    for (const auto& k : kinds)
        for (int variant = 0; variant < 2; ++variant)
            out[k.slot + variant] = choose(k.kind, variant, candidates, primary);
}

// An exact match with the display depth wins at once; otherwise the largest depth below it is
// kept. Depths {16, 24} with display 32 give 24, and depths {24, 32} with display 16 give 0.
int chooseDepthBufferDepth(const std::vector<int>& depths, int displayDepth) {
    int chosen = 0;
    for (int depth : depths) {
        if (depth == displayDepth) return depth;
        if (depth > chosen && depth < displayDepth) chosen = depth;
    }
    return chosen;
}
