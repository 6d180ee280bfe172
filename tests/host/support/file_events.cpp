#include "support/file_events.h"

#include <cerrno>
#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

// The kernel merges an event with the one before it when they are alike and that one has not
// been taken yet: opens are watched too, so that closes in a row are counted one by one. A
// close says whether the file was open for writing; a writer opens the file to lock it, and
// that is no reading.
FolderEvents::FolderEvents(const std::string& folder)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE | IN_MOVED_TO) < 0)
        throw std::runtime_error("cannot watch " + folder);
}

FolderEvents::~FolderEvents() { ::close(fd_); }

FolderEvents::Counts FolderEvents::take(const std::string& name) {
    Counts counts;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW)
                throw std::runtime_error("the events overflowed their queue");
            if (event->len == 0 || name != event->name) continue;
            if (event->mask & IN_CLOSE_NOWRITE) ++counts.read;
            if (event->mask & IN_MOVED_TO) ++counts.replaced;
        }
    }
    return counts;
}
