#include "platform/faults/process_end.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace {

// The thread that ends the process, once one has begun to, and the code that an ending from
// a handler ends it with.
std::atomic<pid_t> endingThread{0};
std::atomic<int> endingExitCode{0};

// One write for the whole line where it fits, so that it is not torn by other output.
void writeLine(const char* caption, const char* text) {
    char line[512];
    size_t length = 0;
    const auto append = [&](const char* part) {
        while (*part && length < sizeof line - 1) line[length++] = *part++;
    };
    if (*caption) {
        append(caption);
        append(": ");
    }
    append(text);
    line[length++] = '\n';
    for (size_t written = 0; written < length;) {
        const ssize_t wrote = write(STDERR_FILENO, line + written, length - written);
        if (wrote <= 0) return;
        written += static_cast<size_t>(wrote);
    }
}

} // namespace

bool beginProcessEnd() {
    const pid_t self = gettid();
    pid_t none = 0;
    if (endingThread.compare_exchange_strong(none, self)) return true;
    if (none == self) return false;
    for (;;) pause();
}

void endProcessFromHandler(const char* caption, const char* text, void (*saveBeforeEnd)(),
                           int exitCode) {
    if (!beginProcessEnd()) _exit(endingExitCode);
    endingExitCode = exitCode;
    writeLine(caption, text);
    if (saveBeforeEnd) saveBeforeEnd();
    _exit(exitCode);
}
