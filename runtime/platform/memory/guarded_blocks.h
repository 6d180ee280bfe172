#pragma once

#include <cstddef>
#include <new>

// Blocks that end where a page that cannot be read or written begins: an access even one
// byte past a block's end faults at once, in the code that made it, where the heap (which
// rounds blocks up to 16 bytes) and a bank's spare capacity would let it pass unseen. The
// sanitized engine (EMBER_GUARDED_BLOCKS) keeps the blocks that programs address by byte
// or index in them: banks, the pixels of pictures, the vertices of surfaces. The engine
// itself keeps them in the heap: each guarded block takes whole pages of its own and a
// system call to make and to free.
#ifdef EMBER_GUARDED_BLOCKS
constexpr bool blocksGuarded = true;
#else
constexpr bool blocksGuarded = false;
#endif

// A zeroed block of that many bytes, or null when there is no memory for it. Its end is
// aligned to a page: its start to the largest power of two that divides bytes.
void* takeGuardedBlock(size_t bytes);
// Frees a block that takeGuardedBlock made with the same size; null is ignored. Its pages
// stay without access for a while (the last 64 MiB given back), so that a use of it after
// that faults rather than reaching a block made anew at its address. A block
// given back twice, or never taken, ends the process with a message on standard error
// ("guarded block: ..."), as the heap's checks end it at a second free.
void giveBackGuardedBlock(void* block, size_t bytes);

// Arrays in guarded blocks, for containers: exactly the elements asked for end at the guard.
template <typename T> struct GuardedAllocator {
    using value_type = T;
    GuardedAllocator() = default;
    template <typename U> GuardedAllocator(const GuardedAllocator<U>&) {}
    T* allocate(size_t count) {
        if (count > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        void* block = takeGuardedBlock(count * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t count) { giveBackGuardedBlock(block, count * sizeof(T)); }
    template <typename U> bool operator==(const GuardedAllocator<U>&) const { return true; }
    template <typename U> bool operator!=(const GuardedAllocator<U>&) const { return false; }
};
