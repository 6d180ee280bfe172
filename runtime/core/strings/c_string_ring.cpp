#include "core/strings/c_string_ring.h"

#include <cstring>

namespace {

constexpr int ringSize = 256;

struct RingEntry {
    char* buffer = nullptr;
    size_t capacity = 0; // bytes of text, the terminating NUL not counted
};

RingEntry ring[ringSize];
unsigned counter = 0;

} // namespace

const char* copyToRing(const std::string& text) {
    RingEntry& entry = ring[counter++ % ringSize];
    if (!entry.buffer || entry.capacity < text.size()) {
        // Allocate first: a failed allocation must leave the slot's buffer intact.
        char* buffer = new char[text.size() + 1];
        delete[] entry.buffer;
        entry.buffer = buffer;
        entry.capacity = text.size();
    }
    std::memcpy(entry.buffer, text.data(), text.size());
    entry.buffer[text.size()] = 0;
    return entry.buffer;
}
