/*
 * Builds the two headers in little-endian byte order and holds the canvas's counted lock through
 * CanvasLock for the whole save. Rows are then converted from the canvas's ARGB reads into byte
 * triples and written one buffer at a time. The first short write stops the loop.
 */
#include "media/canvas/bitmap_file.h"

#include "media/canvas/canvas.h"
#include "platform/files/file_buffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A 14-byte file header plus a 40-byte information header; the sum is also the offset of the pixel
// data.
constexpr int headersSize = 14 + 40;

// Low byte first: 0x4D42 becomes the bytes 0x42, 0x4D.
void put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void put32(uint8_t* at, uint32_t value) {
    put16(at, value);
    put16(at + 2, value >> 16);
}

// The file header and the information header; every field not set here is 0.
std::vector<uint8_t> headers(int width, int height, int rowSize) {
    std::vector<uint8_t> bytes(headersSize, 0);
    put16(&bytes[0], 0x4D42); // "BM"
    // The total file size; for a width of 10 and a height of 5, that is 5 * 32 + 54 = 214.
    put32(&bytes[2], static_cast<uint32_t>(height) * rowSize + headersSize);
    put32(&bytes[10], headersSize);
    put32(&bytes[14], 40);
    put32(&bytes[18], width);
    // A positive height marks the rows as stored bottom up, which is the order the loop writes
    // them in.
    put32(&bytes[22], height);
    put16(&bytes[26], 1);
    // One plane at 24 bits per pixel; the compression field stays 0, which means uncompressed.
    put16(&bytes[28], 24);
    return bytes;
}

// The canvas's counted lock for the life of this object.
class CanvasLock {
public:
    explicit CanvasLock(gxCanvas& canvas) : canvas_(canvas), locked_(canvas.lock()) {}
    ~CanvasLock() {
        // Unlocks only when lock succeeded, so a failed lock leaves the canvas's count untouched.
        if (locked_) canvas_.unlock();
    }
    CanvasLock(const CanvasLock&) = delete;
    CanvasLock& operator=(const CanvasLock&) = delete;
    bool locked() const { return locked_; }

private:
    gxCanvas& canvas_;
    bool locked_;
};

bool writeAll(FileBuffer& file, const std::vector<uint8_t>& bytes) {
    const auto size = static_cast<std::streamsize>(bytes.size());
    // sputn returns the number of bytes taken, so a short write counts as failure.
    return file.sputn(reinterpret_cast<const char*>(bytes.data()), size) == size;
}

} // namespace

bool saveCanvasBmp(gxCanvas& canvas, const std::string& file) {
    // Locked before the file is touched: a canvas that cannot be read leaves no file of
    // headers alone behind a success.
    CanvasLock lock(canvas);
    if (!lock.locked()) return false;
    std::unique_ptr<FileBuffer> out(FileBuffer::open(file, FileOpenMode::Write));
    if (!out) return false;

    const int width = canvas.getWidth();
    const int height = canvas.getHeight();
    // Rounds 3 bytes per pixel up to a multiple of 4: a width of 10 gives (30 + 3) & ~3 = 32.
    const int rowSize = (3 * width + 3) & ~3;
    bool written = writeAll(*out, headers(width, height, rowSize));
    std::vector<uint8_t> row(rowSize, 0);
    for (int y = height - 1; y >= 0 && written; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t argb = canvas.getPixelFast(x, y);
            // getPixelFast ignores origin and viewport; the low byte of the ARGB value, blue, goes
            // first.
            row[3 * x] = static_cast<uint8_t>(argb);
            row[3 * x + 1] = static_cast<uint8_t>(argb >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(argb >> 16);
        }
        written = writeAll(*out, row);
    }
    // close is called before written is tested, so the file is closed even after a failed write.
    return out->close() && written;
}
