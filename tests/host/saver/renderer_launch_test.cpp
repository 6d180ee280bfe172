#include "saver/renderer_launch.h"

#include "saver/stop_signals.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A stand-in program: records its arguments, takes a moment, then leaves a mark of its end.
std::string writeStandIn(const TempFolder& folder) {
    const std::string program = folder.file("renderer");
    writeFile(program, "#!/bin/sh\n"
                       "echo \"$#\" > '" +
                           folder.file("arguments") +
                           "'\n"
                           "sleep 0.3\n"
                           ": > '" +
                           folder.file("finished") + "'\n");
    ::chmod(program.c_str(), 0755);
    return program;
}

TEST(ShellAndWait, StartsWithoutArgumentsAndReturnsAfterTheEnd) {
    TempFolder folder;
    const std::string program = writeStandIn(folder);
    int eventRounds = 0;
    shellAndWait(program, [&] { ++eventRounds; });
    EXPECT_TRUE(fileExists(folder.file("finished"))) << "returned before the program ended";
    EXPECT_EQ(readFile(folder.file("arguments")), "0\n");
    EXPECT_GE(eventRounds, 2) << "events were not handled while waiting";
}

TEST(ShellAndWait, HandlesEventsOnceForAProgramThatEndsAtOnce) {
    int eventRounds = 0;
    shellAndWait("/bin/true", [&] { ++eventRounds; });
    EXPECT_GE(eventRounds, 1);
}

// A copy of a program of this machine whose loader (the ELF interpreter) names a file that
// does not exist.
std::string writeProgramWithoutLoader(const TempFolder& folder) {
    std::string image = readFile("/bin/true");
    const auto number = [&image](std::size_t offset, std::size_t size) {
        std::uint64_t value = 0;
        for (std::size_t i = size; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(image.at(offset + i));
        return static_cast<std::size_t>(value);
    };
    // A 64-bit little-endian ELF file: its program headers, each with its type and offset.
    constexpr unsigned kInterpreterType = 3;
    const std::size_t headers = number(32, 8), headerSize = number(54, 2), count = number(56, 2);
    bool changed = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t header = headers + i * headerSize;
        if (number(header, 4) != kInterpreterType) continue;
        const std::size_t loader = number(header + 8, 8);
        const std::size_t nameStart = image.rfind('/', image.find('\0', loader)) + 1;
        image.at(nameStart) = 'X';
        changed = true;
    }
    if (!changed) throw std::runtime_error("/bin/true names no loader");
    const std::string program = folder.file("loaderless.bin");
    writeFile(program, image);
    ::chmod(program.c_str(), 0755);
    return program;
}

// The description names the program's file after the reason, and nothing has run.
TEST(ShellAndWait, AProgramThatCannotStartIsReportedWithItsFile) {
    TempFolder folder;
    const std::string notExecutable = folder.file("plain.bin");
    writeFile(notExecutable, "not executable");
    ::chmod(notExecutable.c_str(), 0644);
    const std::string interpreterMissing = folder.file("script.bin");
    writeFile(interpreterMissing, "#!/nonexistent/interpreter\nexit 0\n");
    ::chmod(interpreterMissing.c_str(), 0755);
    const char* const kNeedsMissing =
        "Unable to start the renderer: the interpreter or loader that it needs is missing";
    const struct {
        std::string program;
        const char* reason;
    } cases[] = {{folder.file("kaleidon.bin"), "File not found"},
                 {notExecutable, "Permission denied"},
                 {interpreterMissing, kNeedsMissing},
                 {writeProgramWithoutLoader(folder), kNeedsMissing}};
    for (const auto& c : cases) {
        int eventRounds = 0;
        try {
            shellAndWait(c.program, [&] { ++eventRounds; });
            ADD_FAILURE() << "no error for " << c.program;
        } catch (const LaunchError& error) {
            EXPECT_EQ(error.what(), std::string(c.reason) + "\r\n\r\n" + c.program);
        }
        EXPECT_EQ(eventRounds, 0) << c.program;
    }
}

// However the process that started the program ends, the program ends with it, and so does
// whatever the program started: killed outright (when it can end nothing itself), stopped by a
// signal, or returning after the program's own end. A return leaves no process behind.
TEST(ShellAndWait, TheProgramEndsWithTheProcessThatWaitsForIt) {
    enum class HostEnd { killed, stopped, returns };
    const struct {
        const char* what;
        // Starts the process to look at, named by its pid in "$pid".
        const char* start;
        // What the program does after that.
        const char* then;
        HostEnd end;
    } cases[] = {
        {"the program, killed", "pid=$$", "exec sleep 600", HostEnd::killed},
        {"the program, stopped", "pid=$$", "exec sleep 600", HostEnd::stopped},
        {"a child of the program, killed", "sleep 600 & pid=$!", "wait", HostEnd::killed},
        {"a child of the program, stopped", "sleep 600 & pid=$!", "wait", HostEnd::stopped},
        {"a child left by the program's end", "sleep 600 & pid=$!", "exit 0", HostEnd::returns},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string program = folder.file("renderer");
        const std::string mark = folder.file("pid");
        writeFile(program, std::string("#!/bin/sh\n") + c.start + "\necho $pid > '" + mark +
                               ".new'\nmv '" + mark + ".new' '" + mark + "'\n" + c.then + "\n");
        ::chmod(program.c_str(), 0755);

        const pid_t host = ::fork();
        ASSERT_NE(host, -1);
        if (host == 0) {
            StopSignals stopSignals;
            shellAndWait(
                program, [] {}, StopSignals::received);
            const bool childLeft = ::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD;
            ::_exit(childLeft ? 1 : 0);
        }
        if (c.end != HostEnd::returns) {
            ASSERT_TRUE(waitUntil([&] { return fileExists(mark); }));
            ::kill(host, c.end == HostEnd::killed ? SIGKILL : SIGTERM);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(host, &status, 0), host);
        if (c.end == HostEnd::killed)
            EXPECT_TRUE(WIFSIGNALED(status));
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process was left";
        const pid_t pid = std::stoi(readFile(mark));
        EXPECT_TRUE(waitUntil([&] { return processEnded(pid); })) << "it runs on";
        ::kill(pid, SIGKILL);
    }
}

// Asked to stop, the wait ends the program and returns once it has gone; asked before the
// start, it starts nothing.
TEST(ShellAndWait, AStopEndsTheProgramOrKeepsItFromStarting) {
    TempFolder folder;
    const std::string program = folder.file("renderer");
    const std::string mark = folder.file("pid");
    writeFile(program, "#!/bin/sh\necho $$ > '" + mark + "'\nexec sleep 600\n");
    ::chmod(program.c_str(), 0755);

    shellAndWait(
        program, [] {}, [] { return true; });
    EXPECT_FALSE(fileExists(mark)) << "started after a stop";

    bool stop = false;
    shellAndWait(
        program, [&] { stop = fileExists(mark); }, [&] { return stop; });
    const pid_t pid = std::stoi(readFile(mark));
    EXPECT_NE(::kill(pid, 0), 0) << "the program still runs";
}

} // namespace
