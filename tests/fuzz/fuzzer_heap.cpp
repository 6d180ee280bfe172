/*
 * Replaces every global new and delete in the process. A new made while runAsFuzzerWork has set
 * this thread's flag takes a block from one region of its own, which is reserved at first use and
 * split into power-of-two size classes, with one free list per class. Any other new goes to the
 * operator that dlsym(RTLD_NEXT) finds after this one. A delete decides by address alone: a
 * pointer inside the region goes back to its class list, and any other pointer goes to the next
 * library's matching delete. The region and its lists are shared by all threads under one mutex.
 */
#include "fuzzer_heap.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Set only while runAsFuzzerWork runs on this thread; it decides which allocator each new on this
// thread uses, but not where a delete sends memory.
thread_local bool inFuzzerWork = false;

// One region reserved at first use, of which only the pages used are ever backed. Blocks
// are powers of two, a header of one alignment unit first; freed ones wait in a list of
// their size. Simple and enough: a pass is short, and its process ends with it.
constexpr size_t regionSize = size_t(256) << 20;
// The header holds the block's class number and keeps the returned pointer aligned for any type.
// Where the alignment is 16, a 32-byte block gives 32 - 16 = 16 usable bytes.
constexpr size_t header = alignof(std::max_align_t);
constexpr int smallestClass = 5; // 32 bytes
// Classes run from 5 to 28, so the largest block is 2^28 bytes; a request that needs more fails.
constexpr int classCount = 29;   // up to 256 MiB

// A freed block's first bytes hold the link to the next free block of its class, over the class
// number; fuzzerAllocate writes the number again when it reuses the block.
struct FreeBlock {
    FreeBlock* next;
};

// base..end is the reserved region and next is the first byte never handed out; everything below
// next is either in use or on a free list.
struct Heap {
    std::mutex lock;
    char* base = nullptr;
    char* end = nullptr;
    char* next = nullptr;
    FreeBlock* free[classCount] = {};
};

Heap& heap() {
    // A function-local static is built on first use, so a new made while other files are still
    // being initialized finds it ready.
    static Heap made;
    return made;
}

// MAP_NORESERVE on anonymous memory backs only the pages that are touched. A failed reservation
// aborts.
void reserve(Heap& h) {
    void* region = mmap(nullptr, regionSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) {
        std::fprintf(stderr, "ember_fuzz: no room for the fuzzer's heap\n");
        std::abort();
    }
    h.base = h.next = static_cast<char*>(region);
    h.end = h.base + regionSize;
#if defined(__SANITIZE_ADDRESS__)
    // The engine's blocks that only the fuzzer's memory points to are not leaks.
    __lsan_register_root_region(region, regionSize);
#endif
}

// Worked example with a 16-byte header and size 100: class 5 gives 16 bytes, class 6 gives 48 and
// class 7 gives 112, which is at least 100, so a 128-byte block is used. Returns null when no
// class fits or the region has no room left.
void* fuzzerAllocate(size_t size) {
    int k = smallestClass;
    while (k < classCount && (size_t(1) << k) - header < size) ++k;
    if (k == classCount) return nullptr;
    Heap& h = heap();
    std::lock_guard<std::mutex> hold(h.lock);
    // The reservation happens under the lock, so only one thread can make it.
    if (!h.base) reserve(h);
    char* block = reinterpret_cast<char*>(h.free[k]);
    if (block) {
        h.free[k] = h.free[k]->next;
    } else {
        // The region is only ever bumped forward; a freed block is reused only for requests of its
        // own class.
        if (static_cast<size_t>(h.end - h.next) < (size_t(1) << k)) return nullptr;
        block = h.next;
        h.next += size_t(1) << k;
    }
    *reinterpret_cast<int*>(block) = k;
    return block + header;
}

// Before the region exists no pointer belongs to it. Null lies below base, so a delete of null
// goes to the next library's operator.
bool fuzzerOwns(void* p) {
    const Heap& h = heap();
    return h.base && p >= h.base && p < h.end;
}

// The class comes from the header in front of p. The block goes to the front of its class list, so
// the next request of that class gets it back first.
void fuzzerRelease(void* p) {
    char* block = static_cast<char*>(p) - header;
    const int k = *reinterpret_cast<int*>(block);
    Heap& h = heap();
    std::lock_guard<std::mutex> hold(h.lock);
    auto* freed = reinterpret_cast<FreeBlock*>(block);
    freed->next = h.free[k];
    h.free[k] = freed;
}

// The operators that this file replaces, as the next library defines them (the
// sanitizer's, or the C++ library's).
struct NextOperators {
    void* (*newOne)(size_t);
    void* (*newMany)(size_t);
    void* (*newOneNoThrow)(size_t, const std::nothrow_t&);
    void* (*newManyNoThrow)(size_t, const std::nothrow_t&);
    void (*deleteOne)(void*);
    void (*deleteMany)(void*);
    void (*deleteOneSized)(void*, size_t);
    void (*deleteManySized)(void*, size_t);
    void (*deleteOneNoThrow)(void*, const std::nothrow_t&);
    void (*deleteManyNoThrow)(void*, const std::nothrow_t&);
};

// Looks the operator up by its mangled name in the libraries after this one. The size_t parameter
// mangles as j where size_t is 4 bytes and as m otherwise; deletes without a size have the same
// name either way. A missing symbol aborts.
template <typename F> F nextOf(const char* name32, const char* name64) {
    void* found = dlsym(RTLD_NEXT, sizeof(size_t) == 4 ? name32 : name64);
    if (!found) {
        std::fprintf(stderr, "ember_fuzz: no operator %s after the fuzzer's\n", name32);
        std::abort();
    }
    return reinterpret_cast<F>(found);
}

const NextOperators& next() {
    // Resolved once, on the first call; the language makes that initialization thread-safe.
    static const NextOperators operators = {nextOf<void* (*)(size_t)>("_Znwj", "_Znwm"),
                                            nextOf<void* (*)(size_t)>("_Znaj", "_Znam"),
                                            nextOf<void* (*)(size_t, const std::nothrow_t&)>(
                                                "_ZnwjRKSt9nothrow_t", "_ZnwmRKSt9nothrow_t"),
                                            nextOf<void* (*)(size_t, const std::nothrow_t&)>(
                                                "_ZnajRKSt9nothrow_t", "_ZnamRKSt9nothrow_t"),
                                            nextOf<void (*)(void*)>("_ZdlPv", "_ZdlPv"),
                                            nextOf<void (*)(void*)>("_ZdaPv", "_ZdaPv"),
                                            nextOf<void (*)(void*, size_t)>("_ZdlPvj", "_ZdlPvm"),
                                            nextOf<void (*)(void*, size_t)>("_ZdaPvj", "_ZdaPvm"),
                                            nextOf<void (*)(void*, const std::nothrow_t&)>(
                                                "_ZdlPvRKSt9nothrow_t", "_ZdlPvRKSt9nothrow_t"),
                                            nextOf<void (*)(void*, const std::nothrow_t&)>(
                                                "_ZdaPvRKSt9nothrow_t", "_ZdaPvRKSt9nothrow_t")};
    return operators;
}

// The throwing forms turn a null result into bad_alloc; the nothrow forms return fuzzerAllocate's
// null as it is.
void* fuzzerNew(size_t size) {
    if (void* p = fuzzerAllocate(size)) return p;
    throw std::bad_alloc();
}

} // namespace

// The scope saves and restores the previous value rather than clearing it, so a nested call leaves
// the outer work still marked, and the value is restored even when the work throws.
void runAsFuzzerWork(void (*invoke)(void*), void* work) {
    struct Scope {
        bool before = inFuzzerWork;
        Scope() { inFuzzerWork = true; }
        ~Scope() { inFuzzerWork = before; }
    } scope;
    invoke(work);
}

// Inside the fuzzer's work a new never falls back to the next allocator, even when the fuzzer's
// heap is full.
void* operator new(size_t size) { return inFuzzerWork ? fuzzerNew(size) : next().newOne(size); }
void* operator new[](size_t size) { return inFuzzerWork ? fuzzerNew(size) : next().newMany(size); }
void* operator new(size_t size, const std::nothrow_t& tag) noexcept {
    return inFuzzerWork ? fuzzerAllocate(size) : next().newOneNoThrow(size, tag);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return inFuzzerWork ? fuzzerAllocate(size) : next().newManyNoThrow(size, tag);
}

// Every delete form routes by address, not by the thread's flag. Memory from the fuzzer's heap
// that is freed outside the work goes back to its class list, and engine memory freed inside the
// work goes back to the next allocator. For the fuzzer's blocks the size and tag are ignored,
// since the header records the class.
void operator delete(void* p) noexcept {
    if (fuzzerOwns(p))
        fuzzerRelease(p);
    else
        next().deleteOne(p);
}
void operator delete[](void* p) noexcept {
    if (fuzzerOwns(p))
        fuzzerRelease(p);
    else
        next().deleteMany(p);
}
void operator delete(void* p, size_t size) noexcept {
    if (fuzzerOwns(p))
        fuzzerRelease(p);
    else
        next().deleteOneSized(p, size);
}
void operator delete[](void* p, size_t size) noexcept {
    if (fuzzerOwns(p))
        fuzzerRelease(p);
    else
        next().deleteManySized(p, size);
}
void operator delete(void* p, const std::nothrow_t& tag) noexcept {
    if (fuzzerOwns(p))
        fuzzerRelease(p);
    else
        next().deleteOneNoThrow(p, tag);
}
void operator delete[](void* p, const std::nothrow_t& tag) noexcept {
    if (fuzzerOwns(p))
        fuzzerRelease(p);
    else
        next().deleteManyNoThrow(p, tag);
}
