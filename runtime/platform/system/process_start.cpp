/*
 * Starts a program or opens a document without a shell. startProgramOrDocument turns backslashes
 * into slashes, looks the name up as an executable file, and spawns it with the argument text
 * split by splitArgumentText. When no executable is found, the path, or the name as given when no
 * such file exists, goes to xdg-open, itself looked up on PATH. spawn starts the child with
 * posix_spawn and the process's environment, and leaves a detached thread to reap it.
 */
#include "platform/system/process_start.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string withSlashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The executable that a program name stands for, or the empty text.
std::string resolveProgram(const std::string& name) {
    if (name.empty()) return "";
    // A name holding a slash is used as it stands, relative to the current folder unless it starts
    // with one; PATH is not searched.
    if (name.find('/') != std::string::npos) return isExecutableFile(name) ? name : "";
    // The current folder is tried before PATH, and the result gets a "./" prefix.
    if (isExecutableFile(name)) return "./" + name;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    for (;;) {
        const size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end - start);
        // An empty PATH entry stands for the current folder: with PATH "/usr/bin::/bin" and name
        // "x", the tries are /usr/bin/x, ./x, then /bin/x.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (isExecutableFile(candidate)) return candidate;
        // With no colon left, the substr above took the rest of PATH, so the last folder has been
        // tried.
        if (end == std::string::npos) return "";
        start = end + 1;
    }
}

// Starts the process and reaps it when it ends, so that no finished child lingers. The
// child starts with default signal handling in a process group of its own, so that it
// outlives an interrupt of the engine as a separately started program would.
bool spawn(const std::string& executable, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with no signal blocked and its signals at their default action, whatever
    // the engine blocks or handles.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Process group 0 makes the child the leader of a new group whose id is its own.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);
    pid_t child = 0;
    const int failure =
        posix_spawn(&child, executable.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failure) return false;
    // The thread captures only the pid and ends when waitpid returns.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

} // namespace

// No escapes: a backslash stays as it is, and an unclosed quote runs to the end. Traced, a "b c"d
// "" gives the arguments a, b cd and an empty one, since a quote pair alone still makes an
// argument.
std::vector<std::string> splitArgumentText(const std::string& text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(current);
    return arguments;
}

bool startProgramOrDocument(const std::string& program, const std::string& arguments) {
    const std::string local = withSlashes(program);
    const std::string executable = resolveProgram(local);
    if (!executable.empty()) return spawn(executable, splitArgumentText(arguments));
    const std::string opener = resolveProgram("xdg-open");
    // An existing file is passed with slashes, anything else as given, so an address keeps its
    // backslashes.
    return !opener.empty() && spawn(opener, {exists(local) ? local : program});
}
