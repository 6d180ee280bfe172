#include "platform/memory/guarded_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>

namespace {

// A mapping: its start and its length, the guard included.
struct Mapping {
    uintptr_t start;
    size_t length;
};

// Blocks given back stay mapped without access for a while, so that a use after the give
// back faults at once instead of landing in a block mapped anew at the same address (the
// kernel hands a freed range out again first). The oldest are unmapped past this many
// bytes, which keeps the 32-bit address space for what the program maps.
constexpr size_t quarantineBound = size_t(64) << 20;

// The blocks taken and not given back, by their start, and those given back and still
// mapped, oldest first. Blocks may be taken and given back on any thread, and during the
// process's exit: the record is never destroyed.
struct LiveBlocks {
    std::mutex lock;
    std::set<uintptr_t> starts;
    std::deque<Mapping> quarantined;
    size_t quarantinedBytes = 0;
};

LiveBlocks& liveBlocks() {
    static LiveBlocks* blocks = new LiveBlocks;
    return *blocks;
}

size_t pageSize() {
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// The pages that hold the block, the guard not counted.
size_t spanOf(size_t bytes) { return (bytes + pageSize() - 1) / pageSize() * pageSize(); }

} // namespace

void* takeGuardedBlock(size_t bytes) {
    const size_t span = spanOf(bytes);
    if (span < bytes || span + pageSize() < span) return nullptr;
    void* mapped = mmap(nullptr, span + pageSize(), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    // In addresses, not pointers: a block may take more than half the address space.
    const uintptr_t guard = reinterpret_cast<uintptr_t>(mapped) + span;
    if (mprotect(reinterpret_cast<void*>(guard), pageSize(), PROT_NONE) != 0) {
        munmap(mapped, span + pageSize());
        return nullptr;
    }
    LiveBlocks& live = liveBlocks();
    std::lock_guard<std::mutex> hold(live.lock);
    live.starts.insert(guard - bytes);
    return reinterpret_cast<void*>(guard - bytes);
}

void giveBackGuardedBlock(void* block, size_t bytes) {
    if (!block) return;
    const size_t span = spanOf(bytes);
    const Mapping mapping{reinterpret_cast<uintptr_t>(block) + bytes - span, span + pageSize()};
    std::deque<Mapping> unmapped;
    {
        // Unmapping a block a second time would pass unseen, as a heap's second free does
        // not: it ends the process as the heap's checks do.
        LiveBlocks& live = liveBlocks();
        std::lock_guard<std::mutex> hold(live.lock);
        if (live.starts.erase(reinterpret_cast<uintptr_t>(block)) == 0) {
            std::fprintf(stderr, "guarded block: given back twice, or never taken\n");
            std::abort();
        }
        if (mprotect(reinterpret_cast<void*>(mapping.start), span, PROT_NONE) == 0) {
            live.quarantined.push_back(mapping);
            live.quarantinedBytes += mapping.length;
        } else {
            unmapped.push_back(mapping);
        }
        while (live.quarantinedBytes > quarantineBound) {
            unmapped.push_back(live.quarantined.front());
            live.quarantinedBytes -= live.quarantined.front().length;
            live.quarantined.pop_front();
        }
    }
    for (const Mapping& gone : unmapped) munmap(reinterpret_cast<void*>(gone.start), gone.length);
}
