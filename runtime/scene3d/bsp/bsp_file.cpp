/*
 * Checks a level file's header and lump directory once, in open(), and then hands out pointers
 * into lump entries. It also decodes little-endian fields into engine-space points, planes and
 * boxes. open() keeps the bytes and rejects a short file, a wrong magic or version, or any lump
 * that reaches past the end. Later entry() and data() calls index those bytes without further
 * checks.
 */
#include "scene3d/bsp/bsp_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The magic and the version take 4 bytes each, then each lump has an offset and a length: 8 + 17 ×
// 8 = 144 bytes.
constexpr int headerSize = 8 + BSPFile::lumpCount * 8;

} // namespace

bool BSPFile::open(std::vector<uint8_t> bytes) {
    bytes_ = std::move(bytes);
    if (bytes_.size() < static_cast<size_t>(headerSize)) return false;
    if (std::memcmp(bytes_.data(), "IBSP", 4) != 0 || readInt(&bytes_[4]) != 46) return false;
    for (int lump = 0; lump < lumpCount; ++lump) {
        const int offset = readInt(&bytes_[8 + lump * 8]);
        const int length = readInt(&bytes_[12 + lump * 8]);
        // Either field 0 means no lump; the others must lie inside the file.
        if (offset == 0 || length == 0) continue;
        // The sum is taken in 64 bits, so a large offset plus length cannot wrap past the check.
        if (offset < 0 || length < 0 ||
            static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > bytes_.size())
            return false;
        lumps_[lump] = {offset, length};
    }
    return true;
}

// A trailing partial entry is dropped: 100 bytes of 44-byte vertices give 2.
int BSPFile::count(Lump lump, int entrySize) const { return lumps_[lump].length / entrySize; }

const uint8_t* BSPFile::entry(Lump lump, int entrySize, int index) const {
    return bytes_.data() + lumps_[lump].offset + static_cast<size_t>(index) * entrySize;
}

const uint8_t* BSPFile::data(Lump lump) const {
    return lumps_[lump].length ? bytes_.data() + lumps_[lump].offset : nullptr;
}

int32_t readInt(const uint8_t* at) {
    // Byte 0 is the lowest, so the bytes 01 02 00 00 read as 0x0201 = 513.
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 |
                                static_cast<uint32_t>(at[3]) << 24);
}

float readFloat(const uint8_t* at) {
    const uint32_t bits = static_cast<uint32_t>(readInt(at));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string readName(const uint8_t* at, int length) {
    // With no NUL in the first length bytes, all of them are kept.
    const void* end = std::memchr(at, 0, length);
    return std::string(reinterpret_cast<const char*>(at),
                       end ? static_cast<const uint8_t*>(end) - at : length);
}

Vector convertPoint(float x, float y, float z) { return {-y, z, x}; }

Vector readPoint(const uint8_t* at) {
    return convertPoint(readFloat(at), readFloat(at + 4), readFloat(at + 8));
}

PlaneEq readPlane(const uint8_t* at) { return {readPoint(at), -readFloat(at + 12)}; }

Box readIntBox(const uint8_t* at) {
    Vector corners[2];
    for (int corner = 0; corner < 2; ++corner) {
        const uint8_t* field = at + corner * 12;
        corners[corner] =
            convertPoint(static_cast<float>(readInt(field)), static_cast<float>(readInt(field + 4)),
                         static_cast<float>(readInt(field + 8)));
    }
    // Conversion negates the file's y into the engine's x, so a converted minimum can exceed its
    // maximum, and each axis is sorted again.
    const Vector& a = corners[0];
    const Vector& b = corners[1];
    return {{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
            {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
}
