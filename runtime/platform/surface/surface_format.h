#pragma once

#include <cstdint>

// How a surface stores its pixels: bits per pixel and the channel masks of a colour
// format, or the bit depth of a depth buffer (masks all 0).
struct SurfaceFormat {
    int depth = 0;
    uint32_t alphaMask = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    bool depthBuffer = false;

    int bytesPerPixel() const { return depth / 8; }
    // The bits that colour keys compare: those of the red, green and blue fields (every bit
    // in a format without them). Alpha and unused bits never decide whether a pixel is
    // keyed: what writes pixels (a decoder, a 3D device) leaves the unused byte as it likes.
    uint32_t keyBits() const {
        const uint32_t colour = redMask | greenMask | blueMask;
        return colour ? colour : ~0u;
    }

    bool operator==(const SurfaceFormat& other) const {
        return depth == other.depth && alphaMask == other.alphaMask && redMask == other.redMask &&
               greenMask == other.greenMask && blueMask == other.blueMask &&
               depthBuffer == other.depthBuffer;
    }
    bool operator!=(const SurfaceFormat& other) const { return !(*this == other); }
};

// The formats the engine names by their layout.
namespace surface_formats {
constexpr SurfaceFormat a8r8g8b8{32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
constexpr SurfaceFormat x8r8g8b8{32, 0, 0x00FF0000, 0x0000FF00, 0x000000FF};
constexpr SurfaceFormat r8g8b8{24, 0, 0x00FF0000, 0x0000FF00, 0x000000FF};
constexpr SurfaceFormat r5g6b5{16, 0, 0xF800, 0x07E0, 0x001F};
constexpr SurfaceFormat x1r5g5b5{16, 0, 0x7C00, 0x03E0, 0x001F};
constexpr SurfaceFormat a1r5g5b5{16, 0x8000, 0x7C00, 0x03E0, 0x001F};
constexpr SurfaceFormat a4r4g4b4{16, 0xF000, 0x0F00, 0x00F0, 0x000F};
} // namespace surface_formats
