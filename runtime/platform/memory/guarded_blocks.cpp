#include "platform/memory/guarded_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {

// The blocks taken and not given back, by their start. Blocks may be taken and given back
// on any thread, and during the process's exit: the record is never destroyed.
struct LiveBlocks {
    std::mutex lock;
    std::set<uintptr_t> starts;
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
    {
        // Unmapping a block a second time would pass unseen, as a heap's second free does
        // not: it ends the process as the heap's checks do.
        LiveBlocks& live = liveBlocks();
        std::lock_guard<std::mutex> hold(live.lock);
        if (live.starts.erase(reinterpret_cast<uintptr_t>(block)) == 0) {
            std::fprintf(stderr, "guarded block: given back twice, or never taken\n");
            std::abort();
        }
    }
    const size_t span = spanOf(bytes);
    munmap(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(block) + bytes - span),
           span + pageSize());
}
