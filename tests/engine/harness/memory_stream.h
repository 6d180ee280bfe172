#pragma once

#include "core/files/stream.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// A stream over bytes in memory: reads take the input from the front, writes append to
// the output and are recorded one by one. Its end is where the input runs out, unless
// the test fixes what eof reports. It cannot tell how many bytes may still come, as a
// network peer cannot.
class MemoryStream final : public Stream {
public:
    explicit MemoryStream(std::string bytes = "") : input(std::move(bytes)) {}

    int read(char* buffer, int count) override {
        const int delivered = static_cast<int>(std::min<size_t>(count, input.size() - position));
        std::memcpy(buffer, input.data() + position, delivered);
        position += delivered;
        return delivered;
    }
    int write(const char* buffer, int count) override {
        output.append(buffer, count);
        writes.push_back(count);
        return count;
    }
    int avail() override { return static_cast<int>(input.size() - position); }
    int eof() override { return fixedEof ? *fixedEof : position == input.size(); }

    std::string input;
    size_t position = 0;
    std::string output;
    std::vector<int> writes;
    std::optional<int> fixedEof;
};
