#include "child_process.h"

#include "fault_report.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// What the child says before its work, so that the parent knows it runs.
const char* const startedLine = "started";

// What the child says as its work is done and it exits with status 0.
const char* const exitingLine = "exiting";

// How the engine's fault handler begins the line it writes: the error box's caption.
const char* const errorBoxStart = "Error!: ";

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "file.cpp:12" of a "/path/to/file.cpp:12:34: runtime error: ..." line.
std::string placeOf(const std::string& line) {
    const size_t colon = line.find(": runtime error:");
    std::string place = line.substr(0, colon);
    const size_t slash = place.rfind('/');
    if (slash != std::string::npos) place = place.substr(slash + 1);
    const size_t column = place.rfind(':');
    if (column != std::string::npos && place.find(':') != column) place = place.substr(0, column);
    return place;
}

// The text with each number (decimal, or hexadecimal after 0x) as N: the values and
// addresses that a report names come from whatever the memory held, and differ from run
// to run where the fault and its place do not.
std::string withoutNumbers(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        const bool hex = text[i] == '0' && i + 1 < text.size() && text[i + 1] == 'x';
        i += hex ? 2 : 0;
        while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                                       : std::isdigit(static_cast<unsigned char>(text[i]))))
            ++i;
        out += 'N';
    }
    return out;
}

std::string lineWith(const std::string& text, const std::string& part) {
    const size_t at = text.find(part);
    if (at == std::string::npos) return "";
    const size_t start = text.rfind('\n', at);
    const size_t end = text.find('\n', at);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end == std::string::npos
                           ? std::string::npos
                           : end - (start == std::string::npos ? 0 : start + 1));
}

} // namespace

void sayLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) _exit(99); // the parent is gone
        done += static_cast<size_t>(n);
    }
}

void enterChild(int linesFd, int errorsFd) {
    dup2(errorsFd, 2);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    close(devNull);
    reportUnguardedFaults();
    sayLine(linesFd, startedLine);
}

void sayExiting(int linesFd) { sayLine(linesFd, exitingLine); }

ChildOutcome watchChild(pid_t pid, int linesFd, const std::string& errorsPath, int quietSeconds,
                        const std::function<void(const std::string&)>& onLine,
                        const std::function<int()>& reap) {
    ChildOutcome outcome;
    std::string pending;
    // Silence counts from the child's first line: on a busy machine its start alone can
    // take longer than a short quiet time, and a start-up is no hang.
    bool started = false;
    bool exiting = false;
    while (!exiting) {
        pollfd reading{linesFd, POLLIN, 0};
        const int ready = poll(&reading, 1, started ? quietSeconds * 1000 : -1);
        if (ready == 0) {
            outcome.hung = true;
            kill(pid, SIGKILL);
            break;
        }
        char buffer[65536];
        const ssize_t n = read(linesFd, buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            if (!started) {
                started = true;
                continue;
            }
            if (line == exitingLine) {
                exiting = true;
                break;
            }
            outcome.lastLine = line;
            if (outcome.lastLine.rfind("fault ", 0) == 0) outcome.lastFault = outcome.lastLine;
            if (onLine) onLine(outcome.lastLine);
        }
    }
    close(linesFd);
    outcome.status = exiting ? 0 : reap();
    outcome.errors = readWhole(errorsPath);
    unlink(errorsPath.c_str());
    return outcome;
}

ChildOutcome runChild(const std::function<void(int fd)>& work, int quietSeconds,
                      const std::function<void(const std::string&)>& onLine) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::abort();
    char errorsPath[] = "/tmp/ember-fuzz-errors-XXXXXX";
    const int errorsFd = mkstemp(errorsPath);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        enterChild(pipeFds[1], errorsFd);
        work(pipeFds[1]);
        _exit(0);
    }
    close(pipeFds[1]);
    close(errorsFd);
    return watchChild(pid, pipeFds[0], errorsPath, quietSeconds, onLine, [pid] {
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    });
}

std::string failureOf(const ChildOutcome& outcome) {
    if (outcome.hung) {
        return "hang after: " + outcome.lastLine.substr(0, 60);
    }
    const std::string ubsan = lineWith(outcome.errors, ": runtime error:");
    if (!ubsan.empty()) {
        const size_t what = ubsan.find("runtime error:");
        return "undefined behaviour at " + placeOf(ubsan) + ": " +
               withoutNumbers(ubsan.substr(what + 15)).substr(0, 60);
    }
    const std::string asan = lineWith(outcome.errors, "SUMMARY: AddressSanitizer:");
    if (!asan.empty()) return "address sanitizer: " + asan.substr(27);
    for (const char* glibc : {"free(): ", "malloc(): ", "double free", "corrupted",
                              "realloc(): ", "munmap_chunk", "device: draw"}) {
        const std::string line = lineWith(outcome.errors, glibc);
        // Under emulation the emulator's word on the abort may follow on the same line.
        if (!line.empty()) return "heap check: " + line.substr(0, line.find("qemu: "));
    }
    if (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) return "";
    if (!outcome.lastFault.empty()) return outcome.lastFault.substr(6);
    // A fault in the engine's code outside any step (between steps, as the run closes) is
    // reported by the engine's fault handler, as its error box would show it, before the
    // process ends.
    const std::string box = lineWith(outcome.errors, errorBoxStart);
    if (box.rfind(errorBoxStart, 0) == 0)
        return "fault outside a step: " + box.substr(std::string(errorBoxStart).size());
    if (WIFSIGNALED(outcome.status)) {
        // The thread is part of the kind: a fault on the engine's own threads is another bug.
        const std::string report = lineWith(outcome.errors, "unguarded fault:");
        const size_t thread = report.find(", thread ");
        return "signal " + std::to_string(WTERMSIG(outcome.status)) +
               (thread == std::string::npos ? "" : " on" + report.substr(thread + 1));
    }
    return "exit " + std::to_string(WEXITSTATUS(outcome.status));
}
