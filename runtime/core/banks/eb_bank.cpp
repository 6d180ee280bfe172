/*
 * Allocates, resizes and frees a bank's byte block, choosing at compile time between heap arrays
 * padded to a multiple of 16 and guarded blocks sized exactly. The constructor zeroes the whole
 * bank, and resize moves the bytes only when it must, then zeroes any bytes gained, so data, size
 * and capacity stay consistent.
 */
#include "core/banks/eb_bank.h"

#include "platform/memory/guarded_blocks.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

// A capacity too large for the language's integers cannot be allocated either. A guarded
// block holds the bank's bytes and no more, so that its guard follows the last of them.
int capacityFor(long long bytes) {
    // Example: 17 bytes round up to 32, while 0 stays 0.
    const long long rounded = blocksGuarded ? bytes : (bytes + 15) & ~15LL;
    if (rounded > INT_MAX) throw std::bad_alloc();
    return static_cast<int>(rounded);
}

char* takeBlock(int capacity) {
    if constexpr (blocksGuarded) {
        void* block = takeGuardedBlock(static_cast<size_t>(capacity));
        if (!block) throw std::bad_alloc();
        return static_cast<char*>(block);
    } else {
        return new char[capacity];
    }
}

void giveBackBlock(char* block, int capacity) {
    if constexpr (blocksGuarded)
        giveBackGuardedBlock(block, static_cast<size_t>(capacity));
    else
        delete[] block;
}

} // namespace

ebBank::ebBank(int requested) {
    // A negative request becomes an empty bank.
    size = requested > 0 ? requested : 0;
    capacity = capacityFor(size);
    data = takeBlock(capacity);
    // Only the first size bytes are zeroed; resize zeroes further bytes as they come into the
    // size.
    std::memset(data, 0, size);
}

ebBank::~ebBank() { giveBackBlock(data, capacity); }

void ebBank::resize(int newSize) {
    if (newSize < 0) newSize = 0;
    // A move happens when the block is too small, or, for a guarded block, at any size other than
    // its capacity.
    if (newSize > capacity || (blocksGuarded && newSize != capacity)) {
        // Example: capacity 32 and newSize 40 give 48; newSize 100 exceeds 48, so 100 is used and
        // rounds to 112.
        long long grown = capacity * 3LL / 2;
        if (blocksGuarded || grown < newSize || grown > INT_MAX - 15) grown = newSize;
        const int grownCapacity = capacityFor(grown);
        char* block = takeBlock(grownCapacity);
        // Copies only the bytes that stay in the bank, which is newSize when shrinking.
        std::memcpy(block, data, std::min(size, newSize));
        // Freed only after the new block exists, so a failed takeBlock leaves the bank as it was.
        giveBackBlock(data, capacity);
        data = block;
        capacity = grownCapacity;
    }
    // Also covers capacity reused after an earlier shrink, whose old bytes must read 0 again.
    if (newSize > size) std::memset(data + size, 0, newSize - size);
    size = newSize;
}
