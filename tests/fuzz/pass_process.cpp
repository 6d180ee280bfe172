#include "pass_process.h"

#include "pipe_listener.h"
#include "scratch_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// A step may take long, but not minutes of saying nothing.
constexpr int quietSeconds = 180;

} // namespace

ChildOutcome runPassProcess(const std::string& folder,
                            const std::function<void(int fd, RunListener& listener)>& pass,
                            const std::function<void(const std::string&)>& onLine) {
    // Made in the parent: each child takes them as they are, without making them again.
    scratchFiles();
    return runChild(
        [&](int fd) {
            writeScratchFiles(folder);
            if (chdir(folder.c_str()) != 0) _exit(98);
            PipeListener listener(fd);
            pass(fd, listener);
        },
        quietSeconds, onLine);
}

void warmUpPasses(const std::string& folder, const SequencePasses& passes) {
    if (!passes.warmUp) return;
    const std::filesystem::path here = std::filesystem::current_path();
    writeScratchFiles(folder);
    std::filesystem::current_path(folder);
    passes.warmUp();
    std::filesystem::current_path(here);
}
