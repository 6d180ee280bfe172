#include "core/banks/eb_bank.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

// A capacity too large for the language's integers cannot be allocated either.
int capacityFor(long long bytes) {
    const long long rounded = (bytes + 15) & ~15LL;
    if (rounded > INT_MAX) throw std::bad_alloc();
    return static_cast<int>(rounded);
}

} // namespace

ebBank::ebBank(int requested) {
    size = requested > 0 ? requested : 0;
    capacity = capacityFor(size);
    data = new char[capacity];
    std::memset(data, 0, size);
}

ebBank::~ebBank() { delete[] data; }

void ebBank::resize(int newSize) {
    if (newSize < 0) newSize = 0;
    if (newSize > size) {
        if (newSize > capacity) {
            long long grown = capacity * 3LL / 2;
            if (grown < newSize || grown > INT_MAX - 15) grown = newSize;
            const int grownCapacity = capacityFor(grown);
            char* block = new char[grownCapacity];
            std::memcpy(block, data, size);
            delete[] data;
            data = block;
            capacity = grownCapacity;
        }
        std::memset(data + size, 0, newSize - size);
    }
    size = newSize;
}
