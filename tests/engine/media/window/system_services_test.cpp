/*
 * Runs test program modules through runModuleFile with a ScriptedDebugger and checks the events
 * they log. ExecFile checks that exec_file starts a program with its quoted arguments, finds paths
 * written with backslashes, hands documents and addresses to xdg-open, and still handles an empty
 * command. SystemProperties checks property keys, paths and the environment as the system_services
 * module reads and sets them, and checks that object keys stay empty until their object is open.
 * Each BlankNamedFolder test works in a scratch folder with a blank in its name, so every path has
 * to survive quoting.
 */
#include "media/graphics/gx_graphics.h"
#include "media/window/gx_runtime.h"
#include "program/runtime.h"
#include "program_runner.h"
#include "scratch_folder.h"
#include "scripted_debugger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

namespace {

// A folder of the test's own, with a blank in its name.
class BlankNamedFolder : public ::testing::Test {
protected:
    // The ofstream is a temporary destroyed at the end of its statement, so the file is written
    // and closed before chmod. Helpers get mode 0755 and documents 0644.
    std::string writeFile(const std::string& name, const std::string& text, bool executable) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path) << text;
        chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }

    // A helper program that writes its arguments after the first, one a line, to the
    // file that the first names (through a rename, so that the file appears whole).
    std::string writeMarkerHelper() {
        // The first argument is taken as the marker path and shifted off, so "$@" holds only the
        // arguments under test.
        return writeFile(
            "write marker.sh",
            "#!/bin/sh\nmarker=$1; shift\n"
            "printf '%s\\n' \"$@\" > \"$marker.part\" && mv \"$marker.part\" \"$marker\"\n",
            true);
    }

    // The lines of a file that a started program writes; waits for it to appear (a bound
    // on the wait, not a check of time).
    std::vector<std::string> awaitLines(const std::string& path) {
        // 2000 tries of 10 ms bound the wait at about 20 seconds.
        for (int i = 0; i < 2000 && access(path.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(path);
        // EXPECT rather than ASSERT, since the function returns a value. A file that never appears
        // gives an empty list.
        EXPECT_TRUE(in.good()) << path << " was not written";
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::vector<std::string> runExecFile(const std::string& command) {
        ScriptedDebugger debugger;
        EXPECT_TRUE(runModuleFile(testProgramModule("exec_file"), command.c_str(), &debugger));
        return debugger.events;
    }

    // scratch_ is declared before folder_, so it is built first and folder_ can take its path.
    const ScratchFolder scratch_{"ember exec"};
    const std::string folder_ = scratch_.path();
};

using ExecFile = BlankNamedFolder;

// A quoted path with a blank, two spaces before the next argument, and "two words" each arrive as
// single arguments. "$HOME" and "*" arrive literally, with no expansion.
TEST_F(ExecFile, StartsAProgramWithItsArgumentsAndNoShell) {
    const std::string helper = writeMarkerHelper();
    const std::string marker = folder_ + "/marker";
    const std::vector<std::string> events =
        runExecFile("\"" + helper + "\"  \"" + marker + "\" one \"two words\" $HOME *");
    EXPECT_THAT(events, ElementsAre("log before", "log after", "stop", "info Program has ended"));
    EXPECT_THAT(awaitLines(marker), ElementsAre("one", "two words", "$HOME", "*"));
}

TEST_F(ExecFile, TakesBackslashesAsFolderSeparators) {
    const std::string helper = writeMarkerHelper();
    const std::string marker = folder_ + "/marker";
    std::string windowsStyle = helper;
    // Replaces the slash right after the folder's path with a backslash. The helper is still found
    // and run.
    windowsStyle[folder_.size()] = '\\';
    runExecFile("\"" + windowsStyle + "\" \"" + marker + "\" backslash");
    EXPECT_THAT(awaitLines(marker), ElementsAre("backslash"));
}

// A fake xdg-open is put first on PATH. A document whose name has a blank is handed over without
// the words after it. An address with & and $HOME is handed over verbatim.
TEST_F(ExecFile, HandsDocumentsAndAddressesToXdgOpen) {
    mkdir((folder_ + "/bin").c_str(), 0755);
    const std::string marker = folder_ + "/opened";
    writeFile("bin/xdg-open",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + marker + ".part' && mv '" + marker +
                  ".part' '" + marker + "'\n",
              true);
    const std::string document = writeFile("read me.txt", "text", false);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (folder_ + "/bin:" + savedPath).c_str(), 1);

    runExecFile("\"" + document + "\" ignored arguments");
    EXPECT_THAT(awaitLines(marker), ElementsAre(document));
    // Removing the first marker makes the next awaitLines wait for the second write instead of
    // reading the first.
    unlink(marker.c_str());
    runExecFile("https://example.com/a?b=1&c=$HOME");
    EXPECT_THAT(awaitLines(marker), ElementsAre("https://example.com/a?b=1&c=$HOME"));

    // PATH is put back to the value saved before the test.
    setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(ExecFile, AnEmptyCommandStartsNothingButStillPumps) {
    EXPECT_THAT(runExecFile(""),
                ElementsAre("log before", "log after", "stop", "info Program has ended"));

    ScriptedDebugger ending;
    // Ending the run at the first log records only "log before", with no "log after", "stop" or
    // end info. runModuleFile still returns true.
    ending.onLog = [](const std::string&) { runtimeGetRuntime()->requestEnd(); };
    EXPECT_TRUE(runModuleFile(testProgramModule("exec_file"), "", &ending));
    EXPECT_THAT(ending.events, ElementsAre("log before"));
}

using SystemProperties = BlankNamedFolder;

TEST_F(SystemProperties, AnswerKeysInAnyCaseAndTheEnvironmentRoundTrips) {
    // TMPDIR points at the scratch folder, so the temp folder property comes back as folder_ with
    // a trailing slash.
    setenv("TMPDIR", folder_.c_str(), 1);
    unsetenv("EMBER_VARIABLE_NEVER_SET");
    ScriptedDebugger debugger;
    // The command line " one two " comes back trimmed as "one two". The variable the program sets
    // stays visible to the test after the run.
    ASSERT_TRUE(runModuleFile(testProgramModule("system_services"), " one two ", &debugger));
    unsetenv("TMPDIR");
    const std::string appDir = std::string(TEST_BINARY_DIR) + "/";
    EXPECT_THAT(debugger.events,
                ElementsAre("log set by the program", "log ", "log " + appDir, "log " + appDir,
                            "log " + folder_ + "/", "log Linux",
                            MatchesRegex("log -?[1-9][0-9]*") /* the start-up mode's graphics */,
                            "log ", "log one two", "stop", "info Program has ended"));
    EXPECT_STREQ(std::getenv("EMBER_TEST_VARIABLE"), "set by the program");
}

// Keys match in any case. They read empty until input and graphics are open, and nonzero numbers
// after. direct3d7 stays "0" with no 3D scene.
TEST(SystemProperty, ObjectKeysAreEmptyUntilTheirObjectIsOpen) {
    gxRuntime* runtime = gxRuntime::openRuntime(nullptr, "", nullptr);
    EXPECT_EQ(runtime->systemProperty("DirectInput7"), "");
    EXPECT_EQ(runtime->systemProperty("directdraw7"), "");
    EXPECT_EQ(runtime->systemProperty("Direct3D7"), "");
    runtime->openInput(0);
    openGraphics(runtime, 64, 48, 0, 0, graphicsWindowed);
    EXPECT_NE(std::atoll(runtime->systemProperty("directinput7").c_str()), 0);
    EXPECT_NE(std::atoll(runtime->systemProperty("DIRECTDRAW7").c_str()), 0);
    EXPECT_EQ(runtime->systemProperty("direct3d7"), "0") << "no 3D scene";
    EXPECT_EQ(runtime->systemProperty("AppHWND"), "0") << "the dummy video driver has no X window";
    gxRuntime::closeRuntime(runtime);
}

} // namespace
