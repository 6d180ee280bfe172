#pragma once

#include "platform/window/event_translation.h"
#include "platform/window/window_message.h"

#include <deque>

// The runtime window's one message queue. A single pump fills it from SDL's event
// queue; posted messages travel through SDL's queue as well, so that a message posted
// from another thread wakes a waiting pump and keeps its place among the window's
// events. Everything but post runs on the thread that made the queue. While a queue lives,
// it gets terminationMessage as a termination signal arrives, waking its pump.
class MessageQueue {
public:
    // Starts SDL's event handling and drops events left over from an earlier run.
    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Appends a message behind the events that SDL holds. Safe from any thread.
    void post(const WindowMessage& message);
    // The next message without waiting; false when there is none.
    bool poll(WindowMessage& out);
    // Blocks until a message arrives.
    WindowMessage wait();
    // Blocks until a message is there to take or the time is up; true when one is.
    bool waitFor(int milliseconds);

private:
    void pumpPending();
    WindowMessage takeFirst();

    std::deque<WindowMessage> pending_;
    EventTranslator translator_;
};
