// A surface's pixels turned into a visual's: each channel scaled to the nearest value its
// mask holds, or the colour to the cell of the nearest colour of a cube. Each case lays its
// pixels out on two rows (the second reversed) with padding after each row, which must
// stay untouched.
#include "platform/window/visual_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Describes one conversion: the source format, the target layout, and the pixel pairs. The number
// of pairs is also the row width.
struct TranslationCase {
    std::string name;
    SurfaceFormat from;
    VisualLayout to;
    std::vector<std::pair<uint32_t, uint32_t>> pixels; // the surface's, the visual's
};

// Sets only the byte width and the three channel masks. Every other field keeps VisualLayout's
// default.
VisualLayout trueColour(int bytes, uint32_t red, uint32_t green, uint32_t blue) {
    VisualLayout layout;
    layout.bytesPerPixel = bytes;
    layout.redMask = red;
    layout.greenMask = green;
    layout.blueMask = blue;
    return layout;
}

// A cube whose cells are first + the colour's index.
VisualLayout cube(int bytes, int levels, uint32_t first) {
    VisualLayout layout;
    layout.bytesPerPixel = bytes;
    layout.cubeLevels = levels;
    // Cells go in order of index, levels cubed in all. With six levels and first 10 the cells run
    // from 10 to 225: pure red gives 15 (index 5), pure green gives 40 (index 30), pure blue gives
    // 190 (index 180), white gives 225 and black gives 10.
    for (int index = 0; index < levels * levels * levels; ++index)
        layout.cubeCells.push_back(first + index);
    return layout;
}

constexpr int padding = 3;
constexpr uint8_t untouched = 0xA5;

} // namespace

TEST(VisualPixels, ChannelsScaleToTheVisualsMasksOrTheNearestColourOfItsCube) {
    // Ten bits a channel: red in bits 20 to 29, green in 10 to 19, blue in 0 to 9. Blue 0x80 of
    // 255 becomes 0x202, 514 of 1023.
    const VisualLayout tenBits = trueColour(4, 0x3FF00000, 0x000FFC00, 0x000003FF);
    // For 8-bit true colour, grey 0x808080 gives 0xA4. Red scales to 4 of 7 in bits 0 to 2, green
    // to 4 of 7 (0x20), and blue to 2 of 3 (0x80).
    const TranslationCase cases[] = {
        {"32 bits to ten bits a channel",
         surface_formats::x8r8g8b8,
         tenBits,
         {{0x00FF0000, 0x3FF00000},
          {0x0000FF00, 0x000FFC00},
          {0x00000080, 0x00000202},
          {0xFF123456, 0x04834559},
          {0x00000000, 0x00000000}}},
        {"16 bits to ten bits a channel",
         surface_formats::r5g6b5,
         tenBits,
         {{0xF800, 0x3FF00000}, {0x07E0, 0x000FFC00}, {0x0010, 0x00000210}, {0xFFFF, 0x3FFFFFFF}}},
        {"24 bits to 8-bit true colour",
         surface_formats::r8g8b8,
         trueColour(1, 0x07, 0x38, 0xC0),
         {{0xFF0000, 0x07}, {0x00FF00, 0x38}, {0x0000FF, 0xC0}, {0x808080, 0xA4}}},
        {"32 bits to 16-bit true colour",
         surface_formats::x8r8g8b8,
         trueColour(2, 0xF800, 0x07E0, 0x001F),
         {{0x00FFFFFF, 0xFFFF}, {0x00808080, 0x8410}, {0x00000000, 0x0000}}},
        {"16 bits to a cube of six levels",
         surface_formats::r5g6b5,
         cube(1, 6, 10),
         {{0xF800, 15}, {0x07E0, 40}, {0x001F, 190}, {0xFFFF, 225}, {0x8410, 139}, {0x0000, 10}}},
        {"32 bits to a cube of two levels in 4-byte pixels",
         surface_formats::x8r8g8b8,
         cube(4, 2, 0x100),
         {{0x00C80A82, 0x105}, {0x00FFFFFF, 0x107}, {0x00000000, 0x100}}},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = static_cast<int>(c.pixels.size());
        // Byte widths can differ between the two sides, as with 3-byte r8g8b8 turned into 1-byte
        // pixels.
        const int fromBytes = c.from.bytesPerPixel();
        const int toBytes = c.to.bytesPerPixel;
        const int fromPitch = width * fromBytes + padding;
        const int toPitch = width * toBytes + padding;
        // The source padding is zero, while the target starts filled with untouched so any write
        // past a row shows.
        std::vector<uint8_t> from(static_cast<size_t>(fromPitch) * 2);
        std::vector<uint8_t> to(static_cast<size_t>(toPitch) * 2, untouched);
        for (int x = 0; x < width; ++x) {
            // Copies the value's first bytes in memory, which on a little-endian host are its low
            // bytes.
            std::memcpy(&from[x * fromBytes], &c.pixels[x].first, fromBytes);
            // The second row holds the same pixels reversed, so reading row 0 twice or ignoring
            // the pitch would fail.
            std::memcpy(&from[fromPitch + (width - 1 - x) * fromBytes], &c.pixels[x].first,
                        fromBytes);
        }

        // Translates two rows, each width pixels wide.
        VisualPixels(c.from, c.to).translate(from.data(), fromPitch, to.data(), toPitch, width, 2);

        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x) {
                // Starts at zero so the bytes beyond toBytes stay zero when a 1- or 2-byte result
                // is read.
                uint32_t pixel = 0;
                std::memcpy(&pixel, &to[y * toPitch + x * toBytes], toBytes);
                // Row 1 compares against the mirrored pair.
                const auto& expected = c.pixels[y == 0 ? x : width - 1 - x];
                EXPECT_EQ(pixel, expected.second)
                    << std::hex << "from " << expected.first << " at " << x << ", " << y;
            }
            // Checks the bytes from the row's end up to the pitch.
            for (int i = width * toBytes; i < toPitch; ++i)
                EXPECT_EQ(to[y * toPitch + i], untouched) << "padding of row " << y;
        }
    }
}
