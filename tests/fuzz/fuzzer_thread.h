#pragma once

#include <type_traits>

// The fuzzer's own work in a pass (reading what it is to do, holding the steps it is
// given, drawing new ones) runs on a thread of its own while the pass's thread waits,
// once the pass has started one. What that work takes from the heap then lies in that
// thread's arena, apart from the engine's objects: a pass that draws its steps and one
// that is given the same steps put the engine's objects in the same places, and a fault
// whose effect depends on what lies next to an object (an overrun, a use after it was
// freed) recurs when its steps run again. Without one (tests, the warm-up) the work runs
// where it is called. The thread starts with the object and ends with it; one at a time.
class FuzzerThread {
public:
    FuzzerThread();
    ~FuzzerThread();
    FuzzerThread(const FuzzerThread&) = delete;
    FuzzerThread& operator=(const FuzzerThread&) = delete;
};

// Runs the work there and waits for it. Memory that work takes there must be given back
// by work there too: freed elsewhere, it would go to the other thread's cache.
void runOnFuzzerThread(void (*invoke)(void*), void* work);

// The work is a callable; it is passed by address, so that asking takes no memory.
template <typename Work> void onFuzzerThread(Work&& work) {
    runOnFuzzerThread([](void* w) { (*static_cast<std::remove_reference_t<Work>*>(w))(); }, &work);
}
