#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The bytes of a file being written, numbers little-endian.
class ByteBuilder {
public:
    void put8(uint8_t v) { bytes_.push_back(v); }
    void put16(uint16_t v) {
        put8(v & 0xFF);
        put8(v >> 8);
    }
    void put32(uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    }
    void putInt(int32_t v) { put32(static_cast<uint32_t>(v)); }
    void putFloat(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        put32(bits);
    }
    // The text's bytes and a terminating NUL.
    void putString(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        put8(0);
    }
    void putBytes(const std::vector<uint8_t>& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

protected:
    void patch32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = (v >> (8 * i)) & 0xFF;
    }

private:
    std::vector<uint8_t> bytes_;
};

// False when the file cannot be written whole.
bool saveBytes(const std::string& path, const std::vector<uint8_t>& bytes);
