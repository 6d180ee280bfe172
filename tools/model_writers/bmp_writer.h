#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture to write: 0xRRGGBB words (the top byte is not used), rows from the top.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    RgbPicture() = default;
    RgbPicture(int width, int height)
        : width(width), height(height), pixels(static_cast<size_t>(width) * height) {}
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// An uncompressed 24-bit BMP file (Windows 3 header, bottom-up rows padded to 4 bytes).
std::vector<uint8_t> bmp24Bytes(const RgbPicture& picture);
