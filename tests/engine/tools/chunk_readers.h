#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Small readers of the bytes that the model writers produce, written apart from the
// writers so that a test compares the writers against the formats, not against
// themselves. Every read past the end leaves the cursor failed and yields zeros.

class ByteCursor {
public:
    ByteCursor(const std::vector<uint8_t>& bytes, size_t at = 0) : bytes_(bytes), at_(at) {}

    uint8_t u8() { return static_cast<uint8_t>(take(1)); }
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return static_cast<uint32_t>(take(4)); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        const uint32_t bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string text() {
        std::string result;
        while (at_ < bytes_.size() && bytes_[at_] != 0) result += static_cast<char>(bytes_[at_++]);
        if (at_ >= bytes_.size()) failed_ = true;
        ++at_;
        return result;
    }
    void skip(size_t count) { take64(count); }

    size_t at() const { return at_; }
    bool failed() const { return failed_; }

private:
    uint32_t take(size_t count) { return static_cast<uint32_t>(take64(count)); }
    uint64_t take64(size_t count) {
        if (at_ + count > bytes_.size()) {
            failed_ = true;
            at_ = bytes_.size();
            return 0;
        }
        uint64_t value = 0;
        for (size_t i = 0; i < count && i < 8; ++i) value |= uint64_t(bytes_[at_ + i]) << (8 * i);
        at_ += count;
        return value;
    }

    const std::vector<uint8_t>& bytes_;
    size_t at_;
    bool failed_ = false;
};

// An EB3D chunk: four tag characters and the length of the body that follows.
struct Eb3dChunk {
    std::string tag;
    size_t body = 0; // offset of the body
    size_t end = 0;  // offset just past the body
};

inline Eb3dChunk eb3dChunkAt(const std::vector<uint8_t>& bytes, size_t at) {
    ByteCursor cursor(bytes, at);
    Eb3dChunk chunk;
    for (int i = 0; i < 4; ++i) chunk.tag += static_cast<char>(cursor.u8());
    const uint32_t length = cursor.u32();
    chunk.body = cursor.at();
    chunk.end = chunk.body + length;
    return chunk;
}

// The chunks that fill bytes from..end; ok is false unless they fill it exactly.
inline std::vector<Eb3dChunk> eb3dChunks(const std::vector<uint8_t>& bytes, size_t from, size_t end,
                                         bool& ok) {
    std::vector<Eb3dChunk> chunks;
    ok = end <= bytes.size();
    while (ok && from < end) {
        if (end - from < 8) {
            ok = false;
            break;
        }
        chunks.push_back(eb3dChunkAt(bytes, from));
        from = chunks.back().end;
        ok = from <= end;
    }
    return chunks;
}

// A .3ds chunk: u16 id and the length of the whole chunk, its header included.
struct ThreeDsChunk {
    uint16_t id = 0;
    size_t start = 0;
    size_t data = 0; // just past the 6-byte header
    size_t end = 0;
};

inline ThreeDsChunk threeDsChunkAt(const std::vector<uint8_t>& bytes, size_t at) {
    ByteCursor cursor(bytes, at);
    ThreeDsChunk chunk;
    chunk.id = cursor.u16();
    chunk.start = at;
    chunk.end = at + cursor.u32();
    chunk.data = cursor.at();
    return chunk;
}

inline std::vector<ThreeDsChunk> threeDsChunks(const std::vector<uint8_t>& bytes, size_t from,
                                               size_t end, bool& ok) {
    std::vector<ThreeDsChunk> chunks;
    ok = end <= bytes.size();
    while (ok && from < end) {
        if (end - from < 6) {
            ok = false;
            break;
        }
        chunks.push_back(threeDsChunkAt(bytes, from));
        ok = chunks.back().end > from + 5 && chunks.back().end <= end;
        from = chunks.back().end;
    }
    return chunks;
}
