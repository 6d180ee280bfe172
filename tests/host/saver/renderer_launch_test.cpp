#include "saver/renderer_launch.h"

#include "support/temp_folder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// The description names the program's file after the reason, and nothing has run.
TEST(ShellAndWait, AProgramThatCannotStartIsReportedWithItsFile) {
    TempFolder folder;
    const std::string notExecutable = folder.file("plain.bin");
    writeFile(notExecutable, "not executable");
    ::chmod(notExecutable.c_str(), 0644);
    const struct {
        std::string program;
        const char* reason;
    } cases[] = {{folder.file("kaleidon.bin"), "File not found"},
                 {notExecutable, "Permission denied"}};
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
