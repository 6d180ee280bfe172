#include "platform/faults/process_end.h"

#include <unistd.h>

#include <cstddef>

namespace {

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

void endProcessFromHandler(const char* caption, const char* text, void (*saveBeforeEnd)(),
                           int exitCode) {
    writeLine(caption, text);
    if (saveBeforeEnd) saveBeforeEnd();
    _exit(exitCode);
}
