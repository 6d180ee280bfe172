#include "platform/surface/surface_memory.h"

#include "platform/memory/guarded_blocks.h"

// Kept blocks are poisoned for AddressSanitizer (the macros do nothing without it), so
// that a surface's memory read after the surface is gone still shows.
#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Smaller blocks come from the allocator's own free lists without a system call anyway.
constexpr size_t smallestKept = 64 * 1024;
// What may be kept at a time: a handful of full-screen buffers.
constexpr size_t mostKept = 16 * 1024 * 1024;

struct KeptBlock {
    uint8_t* block;
    size_t bytes;
};

// Kept blocks, the latest given back last. Surfaces may be made and freed on any thread,
// and during the process's exit: the list is never destroyed.
struct KeptBlocks {
    std::mutex lock;
    std::vector<KeptBlock> blocks;
    size_t bytes = 0;
};

KeptBlocks& kept() {
    static KeptBlocks* blocks = new KeptBlocks;
    return *blocks;
}

// A kept block of exactly that size, taken out of the list; null when there is none.
uint8_t* takeKept(size_t bytes) {
    KeptBlocks& k = kept();
    std::lock_guard<std::mutex> guard(k.lock);
    for (size_t i = k.blocks.size(); i-- > 0;) {
        if (k.blocks[i].bytes != bytes) continue;
        uint8_t* block = k.blocks[i].block;
        k.blocks.erase(k.blocks.begin() + static_cast<std::ptrdiff_t>(i));
        k.bytes -= bytes;
        return block;
    }
    return nullptr;
}

} // namespace

uint8_t* takeSurfaceMemory(size_t bytes) {
    if constexpr (blocksGuarded) return static_cast<uint8_t*>(takeGuardedBlock(bytes));
    if (bytes >= smallestKept) {
        if (uint8_t* block = takeKept(bytes)) {
            ASAN_UNPOISON_MEMORY_REGION(block, bytes);
            std::memset(block, 0, bytes);
            return block;
        }
    }
    return static_cast<uint8_t*>(std::calloc(bytes, 1));
}

void giveBackSurfaceMemory(uint8_t* block, size_t bytes) {
    if constexpr (blocksGuarded) return giveBackGuardedBlock(block, bytes);
    if (!block) return;
    if (bytes < smallestKept || bytes > mostKept) {
        std::free(block);
        return;
    }
    std::vector<KeptBlock> freed;
    {
        KeptBlocks& k = kept();
        std::lock_guard<std::mutex> guard(k.lock);
        // The oldest go first to make room.
        size_t oldest = 0;
        while (k.bytes + bytes > mostKept) {
            freed.push_back(k.blocks[oldest]);
            k.bytes -= k.blocks[oldest].bytes;
            ++oldest;
        }
        k.blocks.erase(k.blocks.begin(), k.blocks.begin() + static_cast<std::ptrdiff_t>(oldest));
        ASAN_POISON_MEMORY_REGION(block, bytes);
        k.blocks.push_back({block, bytes});
        k.bytes += bytes;
    }
    for (const KeptBlock& old : freed) {
        ASAN_UNPOISON_MEMORY_REGION(old.block, old.bytes);
        std::free(old.block);
    }
}
