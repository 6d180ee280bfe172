/*
 * Runs one piece of work at a time on a single server thread while the caller waits. The
 * constructor starts serve. runOnFuzzerThread publishes the function and its argument under the
 * mutex, wakes the server and waits until the server clears pendingInvoke. The destructor sets
 * stopping, wakes the server and joins it. With no server, or when called from the server itself,
 * the work runs in place.
 */
#include "fuzzer_thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::mutex lock;
std::condition_variable changed;
void (*pendingInvoke)(void*) = nullptr; // the work asked for, until it is done
void* pendingWork = nullptr;
bool serving = false;
bool stopping = false;
std::thread server;

void serve() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [] { return pendingInvoke || stopping; });
        // A request that is already pending is run before stopping takes effect.
        if (!pendingInvoke) return;
        hold.unlock();
        pendingInvoke(pendingWork);
        hold.lock();
        pendingInvoke = nullptr;
        changed.notify_all();
    }
}

} // namespace

FuzzerThread::FuzzerThread() {
    serving = true;
    server = std::thread(serve);
}

FuzzerThread::~FuzzerThread() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    changed.notify_all();
    server.join();
    serving = stopping = false;
}

void runOnFuzzerThread(void (*invoke)(void*), void* work) {
    if (!serving || std::this_thread::get_id() == server.get_id()) {
        invoke(work);
        return;
    }
    std::unique_lock<std::mutex> hold(lock);
    pendingInvoke = invoke;
    pendingWork = work;
    changed.notify_all();
    changed.wait(hold, [] { return pendingInvoke == nullptr; });
}
