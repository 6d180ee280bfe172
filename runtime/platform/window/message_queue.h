#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

struct WindowMessage {
    int id = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The runtime window's message queue. Posting is safe from any thread; taking happens
// on the main thread only.
class MessageQueue {
public:
    void post(const WindowMessage& message);
    // The next message without waiting; false when the queue is empty.
    bool poll(WindowMessage& out);
    // Blocks until a message arrives.
    WindowMessage wait();
    void clear();

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<WindowMessage> messages_;
};
