/*
 * Serialises an RgbPicture as a 24-bit BMP: a 14-byte file header, a 40-byte info header, then the
 * pixel rows from the bottom of the picture up, each padded to a multiple of four bytes, all
 * through ByteBuilder's little-endian writers.
 */
#include "model_writers/bmp_writer.h"

#include "model_writers/byte_builder.h"

namespace {

constexpr uint32_t fileHeaderSize = 14;
constexpr uint32_t infoHeaderSize = 40;
constexpr uint32_t pixelsPerMetre = 2835; // 72 dots per inch

} // namespace

std::vector<uint8_t> bmp24Bytes(const RgbPicture& picture) {
    // Rounds three bytes per pixel up to a multiple of 4, for example width 5 gives 15 bytes, and
    // (15 + 3) & ~3 is 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * static_cast<uint32_t>(picture.height);
    ByteBuilder out;
    out.put8('B');
    out.put8('M');
    out.put32(fileHeaderSize + infoHeaderSize + dataSize);
    out.put32(0);
    // The pixel data starts right after both headers, at byte 54.
    out.put32(fileHeaderSize + infoHeaderSize);
    out.put32(infoHeaderSize);
    out.putInt(picture.width);
    // A positive height marks the rows as stored bottom-up.
    out.putInt(picture.height);
    out.put16(1);
    out.put16(24);
    // Compression 0 means uncompressed; the two zeros after the resolution mean no palette entries
    // and no important colours.
    out.put32(0);
    out.put32(dataSize);
    out.put32(pixelsPerMetre);
    out.put32(pixelsPerMetre);
    out.put32(0);
    out.put32(0);
    // The picture keeps rows from the top, so rows are written last first to match the bottom-up
    // layout.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t rgb = picture.at(x, y);
            // BMP stores each pixel as blue, green, red, so the low byte of 0xRRGGBB goes first.
            out.put8(rgb & 0xFF);
            out.put8((rgb >> 8) & 0xFF);
            out.put8((rgb >> 16) & 0xFF);
        }
        for (uint32_t pad = static_cast<uint32_t>(picture.width) * 3; pad < rowBytes; ++pad)
            out.put8(0);
    }
    return out.bytes();
}
