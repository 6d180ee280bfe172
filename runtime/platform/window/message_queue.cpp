#include "message_queue.h"

void MessageQueue::post(const WindowMessage& message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(message);
    }
    arrived_.notify_one();
}

bool MessageQueue::poll(WindowMessage& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (messages_.empty()) return false;
    out = messages_.front();
    messages_.pop_front();
    return true;
}

WindowMessage MessageQueue::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait(lock, [this] { return !messages_.empty(); });
    const WindowMessage message = messages_.front();
    messages_.pop_front();
    return message;
}

void MessageQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
}
