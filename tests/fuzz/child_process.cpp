#include "child_process.h"

#include "fault_report.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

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

// Whether code of the file (a path, or an object with its offset) belongs to the C and C++
// runtimes or the sanitizers: abort, the heap's checks, operator delete, memcpy's
// interceptor. A fault passes through them on its way to a report and is not theirs.
bool inRuntimes(const std::string& file) {
    static const char* const runtimes[] = {"libc.so",  "libc_malloc_debug", "libstdc++",
                                           "libgcc_s", "libubsan",          "libasan",
                                           "ld-linux", "linux-gate",        "libsanitizer"};
    for (const char* name : runtimes)
        if (file.find(name) != std::string::npos) return true;
    return false;
}

// Whether the source file is a header of the C or C++ library or of the compiler
// ("/usr/include/c++/12/bits/stl_vector.h"): code inlined from it, or a template of it
// made for the engine's types, works for the engine's function that called it, which
// names the place.
bool inLibraryHeaders(const std::string& file) {
    const std::string path = "/" + file; // a relative "bits/..." too
    for (const char* folder : {"/usr/include/", "/usr/lib/gcc/", "/c++/", "/bits/"})
        if (path.find(folder) != std::string::npos) return true;
    return false;
}

// Whether the demangled function belongs to the C++ library's namespaces, such as
// "std::vector<gxCanvas*, std::allocator<gxCanvas*> >::end()" or a template's
// "void std::_Destroy<Entity**>(Entity**, Entity**)": the name that precedes its
// parameters, past a template's result type, is told by its first qualifier.
bool inLibraryNamespace(const std::string& function) {
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i < function.size(); ++i) {
        const char c = function[i];
        if (depth == 0 && function.compare(i, 8, "operator") == 0) break;
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth != 0) continue;
        if (c == '(') break;
        if (c == ' ') start = i + 1;
    }
    for (const char* space : {"std::", "__gnu_cxx::", "__cxxabiv1::"})
        if (function.compare(start, std::strlen(space), space) == 0) return true;
    return false;
}

// The frames of the stack that follows the report that begins at the offset ("    #1
// 0x8123456 in FreeBank /path/bank_commands.cpp:79:5"), each as its function and its
// file's name and line, from the innermost on; the runtimes' own, and the frames of the
// libraries' headers, left out.
std::vector<std::string> sanitizerFrames(const std::string& errors, size_t report) {
    std::vector<std::string> frames;
    std::istringstream lines(errors.substr(std::min(errors.size(), report)));
    bool inStack = false;
    for (std::string line; std::getline(lines, line);) {
        const size_t hash = line.find_first_not_of(' ');
        if (hash == std::string::npos || line[hash] != '#') {
            if (inStack) break;
            continue;
        }
        inStack = true;
        const size_t in = line.find(" in ");
        const size_t space = line.rfind(' ');
        if (in == std::string::npos || space <= in + 3) continue;
        const std::string location = line.substr(space + 1);
        const std::string function = line.substr(in + 4, space - in - 4);
        if (inRuntimes(location) || location.find("fuzzer_heap") != std::string::npos ||
            inLibraryHeaders(location) || inLibraryNamespace(function))
            continue;
        std::string place = location.substr(location.rfind('/') + 1);
        if (std::count(place.begin(), place.end(), ':') > 1) place.erase(place.rfind(':'));
        frames.push_back(function + " " + place);
    }
    return frames;
}

// The frames of the backtrace that the fault report gives (backtrace_symbols' lines,
// "file(symbol+0xoffset) [0xaddress]"), each as its function's name, from the innermost
// on; the runtimes' own and the C++ library's templates left out. An abort's are the
// return addresses on its stack.
std::vector<std::string> reportedFrames(const std::string& errors) {
    std::vector<std::string> frames;
    const size_t backtrace = errors.find("\nbacktrace:\n");
    if (backtrace == std::string::npos) return frames;
    std::istringstream lines(errors.substr(backtrace + 12));
    for (std::string line; std::getline(lines, line);) {
        const size_t open = line.find('('), close = line.find(')');
        if (line.empty() || line[0] == '[') continue; // an address in no object
        if (open == std::string::npos || close == std::string::npos || close < open) break;
        const std::string file = line.substr(0, open);
        const std::string object = file.substr(file.rfind('/') + 1);
        if (inRuntimes(object)) continue;
        const std::string inside = line.substr(open + 1, close - open - 1);
        const size_t plus = inside.rfind('+');
        const std::string symbol = inside.substr(0, plus);
        // A function that is not exported is told by its offset alone, which a stale
        // return address left on the stack shares: only named ones count.
        if (symbol.empty()) continue;
        int status = 0;
        char* demangled = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
        const std::string name = status == 0 && demangled ? demangled : symbol;
        std::free(demangled);
        // The fuzzer's own operator new and delete (its heap) pass every block on.
        if (name.rfind("operator new", 0) != 0 && name.rfind("operator delete", 0) != 0 &&
            !inLibraryNamespace(name))
            frames.push_back(name);
    }
    return frames;
}

// Where the frames say the fault came from: " in <function> from <caller>", the caller
// the first other function (a return address read off the stack may be a stale one of
// the same function); empty without frames.
std::string placeOfFrames(const std::vector<std::string>& frames) {
    if (frames.empty()) return "";
    for (const std::string& frame : frames)
        if (frame != frames[0]) return " in " + frames[0] + " from " + frame;
    return " in " + frames[0];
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
    outcome.started = started;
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
        // A place in a library's header is the same for every caller: its stack says
        // whose call it was.
        const std::string callers =
            inLibraryHeaders(ubsan.substr(0, ubsan.find(": runtime error:")))
                ? placeOfFrames(sanitizerFrames(outcome.errors, outcome.errors.find(ubsan)))
                : "";
        return "undefined behaviour at " + placeOf(ubsan) + callers + ": " +
               withoutNumbers(ubsan.substr(what + 15)).substr(0, 60);
    }
    // The summary's place is often the sanitizer's own (memcpy's interceptor, operator
    // delete): the stack says whose call it was.
    const std::string asan = lineWith(outcome.errors, "SUMMARY: AddressSanitizer:");
    if (!asan.empty()) {
        const std::string place = placeOfFrames(
            sanitizerFrames(outcome.errors, outcome.errors.find("ERROR: AddressSanitizer")));
        return "address sanitizer: " +
               (place.empty() ? asan.substr(27) : asan.substr(27, asan.find(' ', 27) - 27) + place);
    }
    for (const char* glibc : {"free(): ", "malloc(): ", "double free", "corrupted",
                              "realloc(): ", "munmap_chunk", "guarded block: ", "device: draw"}) {
        const std::string line = lineWith(outcome.errors, glibc);
        // The message may end without a line's end: the emulator's word on the abort, or
        // the fault report, may follow on the same line.
        if (!line.empty())
            return "heap check: " +
                   line.substr(0, std::min(line.find("qemu: "), line.find("unguarded fault:"))) +
                   placeOfFrames(reportedFrames(outcome.errors));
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
               (thread == std::string::npos ? "" : " on" + report.substr(thread + 1)) +
               placeOfFrames(reportedFrames(outcome.errors));
    }
    return "exit " + std::to_string(WEXITSTATUS(outcome.status));
}
