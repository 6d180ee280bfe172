#pragma once

// Damaged copies of a good file, for tests that feed them to a reader and expect a clean
// load or a clean failure: every truncation, and byte flips at positions spread evenly
// over the file (deterministic, so that a failure names a case that can be run again).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

using DamagedFile = std::function<void(const std::vector<uint8_t>& bytes, size_t where)>;

// Every proper prefix of bytes, the empty one included; where is its length.
inline void forEachTruncation(const std::vector<uint8_t>& bytes, const DamagedFile& each) {
    for (size_t length = 0; length < bytes.size(); ++length)
        each(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)),
             length);
}

// At most positions places spread over the file, each given the values that most often
// break a reader: every bit flipped, 0, 0xff (a huge count or length) and 0x80 (a negative
// one where it is the top byte). where is the byte changed.
inline void forEachByteFlip(const std::vector<uint8_t>& bytes, size_t positions,
                            const DamagedFile& each) {
    if (bytes.empty() || positions == 0) return;
    const size_t step = bytes.size() > positions ? bytes.size() / positions : 1;
    for (size_t where = 0; where < bytes.size(); where += step) {
        for (uint8_t value : {static_cast<uint8_t>(~bytes[where]), uint8_t{0}, uint8_t{0xff},
                              uint8_t{0x80}}) {
            if (value == bytes[where]) continue;
            std::vector<uint8_t> damaged = bytes;
            damaged[where] = value;
            each(damaged, where);
        }
    }
}
