// What a program wrote to files that it left open is in them after the run, however the
// run ends: in order, or by a fault inside the engine or a user library, which ends the
// process from the fault handler. The program runs in its packaged runtime, as a user
// starts it, in a folder of its own.

#include "scratch_folder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Ending {
    int exitCode = -1; // -1 when the process did not exit by itself
    std::string errors;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the program with its command line in the folder and waits for it to end.
Ending runProgramIn(const std::string& folder, const char* commandLine) {
    const std::string launcher = EMBER_I386_RUN;
    const std::string runtime = std::string(EMBER_PROGRAMS_DIR) + "/runtime-files_at_a_fault";
    const std::string errors = folder + "/errors.txt";
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(folder.c_str()) != 0 || quiet < 0 || errorFile < 0) _exit(127);
        dup2(quiet, 1);
        dup2(errorFile, 2);
        execl(launcher.c_str(), launcher.c_str(), runtime.c_str(), commandLine,
              static_cast<char*>(nullptr));
        _exit(127);
    }
    Ending ending;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        ending.exitCode = WEXITSTATUS(status);
    ending.errors = readFile(errors);
    return ending;
}

std::string largeFileBytes() {
    std::string bytes;
    for (uint32_t i = 0; i < 3000; ++i)
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(i >> shift);
    return bytes;
}

std::string bankBytes() {
    std::string bytes;
    for (int i = 0; i < 100; ++i) bytes += static_cast<char>(i * 7);
    return bytes;
}

// Empty when the file holds exactly the bytes expected; else how it differs.
std::string differenceOf(const std::string& got, const std::string& expected) {
    if (got == expected) return "";
    size_t same = 0;
    while (same < got.size() && same < expected.size() && got[same] == expected[same]) ++same;
    return std::to_string(got.size()) + " bytes where " + std::to_string(expected.size()) +
           " belong, the first " + std::to_string(same) + " of them right";
}

TEST(FilesAtAFault, WhatTheProgramWroteToOpenFilesIsInThemHoweverTheRunEnds) {
    const struct {
        const char* commandLine;
        int exitCode;
        const char* errors;
    } cases[] = {
        {"end", 0, ""},
        {"command", 1, "Error!: Memory access violation\n"},
        {"null", 1, "Error!: Memory access violation\n"},
        {"recursion", 1, "Error!: Stack overflow!\n"},
        {"division", 1, "Error!: Integer divide by zero\n"},
    };
    const std::string update = "0123456789abcdefghijklmnopqrstuvwxyz";
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"lines.txt", "first\r\nsecond\r\nthird\r\n"},
        {"bytes.bin", bankBytes()},
        {"large.bin", largeFileBytes()},
        {"update.bin", update.substr(0, 4) + "XY\r\n" + update.substr(8)},
        // Each stream's bytes go to the file as it closes, the one opened first first.
        {"twice.txt", std::string("\x02\0\0\0XYcdefgh", 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        ScratchFolder folder;
        std::ofstream(folder.file("update.bin"), std::ios::binary) << update;
        const Ending ending = runProgramIn(folder.path(), c.commandLine);
        EXPECT_EQ(ending.exitCode, c.exitCode);
        EXPECT_EQ(ending.errors, c.errors);
        for (const auto& file : files)
            EXPECT_EQ(differenceOf(readFile(folder.file(file.name)), file.bytes), "") << file.name;
    }
}

} // namespace
