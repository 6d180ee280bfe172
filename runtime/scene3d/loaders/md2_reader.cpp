/*
 * Parses MD2 file bytes into an MD2Data that a model can draw directly. The file stores triangle
 * corners as separate vertex and texture-coordinate indices, so each distinct pair becomes one
 * output vertex. Every frame is then sampled at exactly those vertices, in the same order. Every
 * count and offset is checked against the file size before any record is read, and `out` is
 * written only after the whole file has passed.
 */
#include "scene3d/loaders/md2_reader.h"

#include "scene3d/loaders/md2_normals.h"

#include <cstring>
#include <unordered_map>
#include <utility>

namespace {

// 17 little-endian ints of four bytes each.
constexpr int headerSize = 68;
// 12 bytes of scale, 12 of translation and 16 of name come before the four-byte packed vertices.
constexpr int frameHeaderSize = 40; // scale, translation, 16-byte name
// Output indices are stored as `uint16_t`, so they run from 0 to 65535.
constexpr int maxOutputVertices = 65536;

// The header's 17 ints by index.
enum HeaderField {
    identifierField = 0,
    versionField = 1,
    skinWidthField = 2,
    skinHeightField = 3,
    vertexCountField = 6,
    texCoordCountField = 7,
    triangleCountField = 8,
    frameCountField = 10,
    texCoordOffsetField = 12,
    triangleOffsetField = 13,
    frameOffsetField = 14,
};

// The top byte is widened to `uint32_t` before its shift, because a byte of 128 or more shifted 24
// places as an `int` would not fit.
uint32_t read32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t readInt(const uint8_t* p) { return static_cast<int32_t>(read32(p)); }
// Texture-coordinate texels are signed, while the indices below are read with `readUShort`.
int16_t readShort(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
uint16_t readUShort(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
float readFloat(const uint8_t* p) {
    const uint32_t bits = read32(p);
    float value;
    // The bits are copied into the float rather than reinterpreted through a cast.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
Vector readReorderedVector(const uint8_t* p) {
    // Floats at p, p+4 and p+8 are the file's x, y and z; they come out as (y, z, x).
    return {readFloat(p + 4), readFloat(p + 8), readFloat(p)};
}

// A region of count records of the size at the offset lies within the file. Counted in
// 64 bits, so that no count or offset can wrap around.
bool regionFits(int64_t offset, int64_t count, int64_t recordSize, size_t fileSize) {
    // For example, offset 100 with 10 records of 12 bytes needs a file of at least 220 bytes.
    return offset >= 0 && count >= 0 &&
           offset + count * recordSize <= static_cast<int64_t>(fileSize);
}

} // namespace

// A skin size of 0 (the skins are not read) gives coordinates of 0 on that axis.
float skinCoordinate(int texel, int skinSize) {
    // For example, texel 64 on a 256-wide skin gives 0.25.
    return skinSize ? static_cast<float>(texel) / static_cast<float>(skinSize) : 0.0f;
}

bool readMD2(const std::vector<uint8_t>& bytes, MD2Data& out) {
    // This check comes first so that every header field read below lies inside the bytes.
    if (bytes.size() < headerSize) return false;
    const uint8_t* file = bytes.data();
    // Reads the header int at byte 4 * index.
    const auto field = [&](HeaderField index) { return readInt(file + 4 * index); };
    if (std::memcmp(file, "IDP2", 4) != 0 || field(versionField) != 8) return false;

    const int skinWidth = field(skinWidthField), skinHeight = field(skinHeightField);
    const int fileVertexCount = field(vertexCountField);
    const int texCoordCount = field(texCoordCountField);
    const int triangleCount = field(triangleCountField);
    const int frameCount = field(frameCountField);
    const int texCoordOffset = field(texCoordOffsetField);
    const int triangleOffset = field(triangleOffsetField);
    const int frameOffset = field(frameOffsetField);
    // For example, 100 vertices give 40 + 400 = 440 bytes per frame; the product is computed in 64
    // bits.
    const int64_t frameSize = frameHeaderSize + 4 * static_cast<int64_t>(fileVertexCount);
    // All three regions are checked up front, so the loops below index the file without further
    // bounds checks.
    if (skinWidth < 0 || skinHeight < 0 || fileVertexCount < 0 ||
        !regionFits(texCoordOffset, texCoordCount, 4, bytes.size()) ||
        !regionFits(triangleOffset, triangleCount, 12, bytes.size()) ||
        !regionFits(frameOffset, frameCount, frameSize, bytes.size()))
        return false;

    // Each distinct (vertex, texture coordinate) pair of a corner is an output vertex.
    MD2Data data;
    // The file vertex behind each output vertex, in order of first use; every frame is sampled
    // through it.
    std::vector<int> fileVertexOf;
    // Keyed by vertex << 16 | texture coordinate, both 16-bit indices.
    std::unordered_map<uint32_t, uint16_t> outputOf;
    outputOf.reserve(3 * static_cast<size_t>(triangleCount));
    data.triangles.reserve(3 * static_cast<size_t>(triangleCount));
    for (int triangle = 0; triangle < triangleCount; ++triangle) {
        const uint8_t* record = file + triangleOffset + 12 * triangle;
        for (int corner = 0; corner < 3; ++corner) {
            // Indices are unsigned, so only their upper bound needs checking.
            const int vertex = readUShort(record + 2 * corner);
            const int texCoord = readUShort(record + 6 + 2 * corner);
            if (vertex >= fileVertexCount || texCoord >= texCoordCount) return false;
            // Only a new pair takes the next output index. For example, corner (5, 7) first gets
            // 0, a later (5, 7) reuses 0, and (5, 8) gets 1.
            const auto [entry, added] =
                outputOf.try_emplace(static_cast<uint32_t>(vertex) << 16 | texCoord,
                                     static_cast<uint16_t>(fileVertexOf.size()));
            if (added) {
                // Refusing at 65536 keeps every output index within `uint16_t`.
                if (fileVertexOf.size() == maxOutputVertices) return false;
                fileVertexOf.push_back(vertex);
                const uint8_t* st = file + texCoordOffset + 4 * texCoord;
                // Texture coordinates are added once per output vertex, so they stay parallel to
                // `fileVertexOf`.
                data.texCoords.push_back(skinCoordinate(readShort(st), skinWidth));
                data.texCoords.push_back(skinCoordinate(readShort(st + 2), skinHeight));
            }
            data.triangles.push_back(entry->second);
        }
    }

    data.frames.resize(frameCount);
    for (int index = 0; index < frameCount; ++index) {
        const uint8_t* record = file + frameOffset + frameSize * index;
        MD2FrameData& frame = data.frames[index];
        // Scale and translation are reordered like the packed bytes, so that `position` combines
        // matching axes.
        frame.scale = readReorderedVector(record);
        frame.translation = readReorderedVector(record + 12);
        const uint8_t* packed = record + frameHeaderSize;
        // Every file vertex's normal index is checked, including vertices that no triangle uses.
        for (int vertex = 0; vertex < fileVertexCount; ++vertex)
            if (packed[4 * vertex + 3] >= md2NormalCount) return false;
        frame.vertices.reserve(fileVertexOf.size());
        for (const int vertex : fileVertexOf) {
            const uint8_t* v = packed + 4 * vertex;
            // The bytes are stored as (y, z, x), which matches the reordered scale and
            // translation; the normal index is kept as it is.
            frame.vertices.push_back({v[1], v[2], v[0], v[3]});
            // The bounds grow over every frame, so they cover the whole animation.
            data.bounds.update(frame.position(frame.vertices.back()));
        }
    }
    // The result is built locally and moved in only here, so a failure leaves `out` as it was.
    out = std::move(data);
    return true;
}
