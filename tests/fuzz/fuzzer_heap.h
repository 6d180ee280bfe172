#pragma once

#include <type_traits>

// The fuzzer's own work in a pass (reading what it is to do, holding the steps it is
// given, drawing new ones) takes its memory from a heap of its own, apart from the
// engine's: a pass that draws its steps and one that is given the same steps put the
// engine's objects in the same places, and a fault whose effect depends on what lies next
// to an object (an overrun, a use after it was freed) recurs when its steps run again.
// The work runs where it is asked for, on the pass's own thread: handing each step to a
// thread of its own cost a campaign a large part of its commands. Every new and delete of
// the process goes through fuzzer_heap.cpp: in the fuzzer's work a new takes from that
// heap, elsewhere from the allocator it would have used (the sanitizer's, where there is
// one), and a delete gives the memory back to the heap it came from, wherever it runs.
void runAsFuzzerWork(void (*invoke)(void*), void* work);

// The work is a callable; it is passed by address, so that asking takes no memory.
template <typename Work> void asFuzzerWork(Work&& work) {
    runAsFuzzerWork([](void* w) { (*static_cast<std::remove_reference_t<Work>*>(w))(); }, &work);
}
