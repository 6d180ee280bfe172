/*
 * Tests how user libraries are found and bound. The user_libraries program binds one function from
 * a library found by name and one from a library whose file only the folder named by the
 * "emberpath" environment variable holds. Its recorded debugger events show how far the run got.
 * Further tests cover the file names tried for a library, the empty name, the ring of buffers
 * behind _ebStrToCStr, the conversion back with _ebCStrToStr, and the order in which the module
 * registers its routines.
 */
#include "command_calls.h"
#include "core/userlibs/userlibs_commands.h"
#include "platform/libraries/shared_library.h"
#include "program_runner.h"
#include "recording_debugger.h"
#include "registered_signatures.h"
#include "scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Runs the program under a debugger that records its events and returns them in order. A failed
// run is reported, but its events are still returned.
std::vector<std::string> runUserLibrariesProgram() {
    RecordingDebugger debugger;
    EXPECT_TRUE(runModuleFile(testProgramModule("user_libraries"), "", &debugger));
    return debugger.events;
}

// A folder for "emberpath" with the test library in its "userlibs" subfolder under the
// name that only this folder offers.
class EmberPath : public ::testing::Test {
protected:
    // The program asks for EmberPathOnly.DLL, whose candidate names include EmberPathOnly.so, and
    // that file exists only in this "userlibs" subfolder. emberpath is cleared so that a value
    // from the environment cannot reach the test.
    void SetUp() override {
        std::filesystem::create_directories(folder_.file("userlibs"));
        std::filesystem::copy_file(TEST_LIBRARY_FILE, folder_.file("userlibs/EmberPathOnly.so"));
        unsetenv("emberpath");
    }
    // Clearing emberpath again keeps a value set in one test from leaking into later tests.
    void TearDown() override { unsetenv("emberpath"); }

    ScratchFolder folder_;
};

TEST_F(EmberPath, LibrariesAreFoundByNameThenUnderTheFolderItNames) {
    setenv("emberpath", folder_.path().c_str(), 1);
    // With the folder set, both bindings work, and the run stops only when the program calls the
    // function that its library does not have.
    EXPECT_THAT(runUserLibrariesProgram(),
                ElementsAre("log bound", "log called by name", "log called through emberpath",
                            "stop", "error User lib function not found"));
}

TEST_F(EmberPath, UnsetOrElsewhereTheMissingLibraryFailsAtItsFirstCall) {
    // A null entry stands for the variable left unset, and a folder that does not exist must give
    // the same result.
    for (const char* value : {static_cast<const char*>(nullptr), "/nonexistent"}) {
        SCOPED_TRACE(value ? value : "unset");
        if (value) setenv("emberpath", value, 1);
        // The library table is bound without complaint, and the error only comes at the first call
        // through the slot whose library was not found.
        EXPECT_THAT(runUserLibrariesProgram(), ElementsAre("log bound", "log called by name",
                                                           "stop", "error User lib not found"));
    }
}

TEST(LibraryFileNames, TryTheNameThenSharedObjectNames) {
    // The name is tried first as given, then with its ".dll" ending, whether written .dll or .DLL,
    // replaced by ".so", both with and without a "lib" prefix.
    EXPECT_THAT(libraryFileNames("x.dll"), ElementsAre("x.dll", "libx.so", "x.so"));
    EXPECT_THAT(libraryFileNames("Sound.DLL"), ElementsAre("Sound.DLL", "libSound.so", "Sound.so"));
    // The "lib" prefix goes on the file part after the backslash, not in front of the folder.
    EXPECT_THAT(libraryFileNames("libs\\x.dll"),
                ElementsAre("libs\\x.dll", "libs\\libx.so", "libs\\x.so"));
    // A name without a ".dll" ending, or one that is only that ending, is tried only as given.
    EXPECT_THAT(libraryFileNames("plain.so"), ElementsAre("plain.so"));
    EXPECT_THAT(libraryFileNames(".dll"), ElementsAre(".dll"));
}

TEST(LibraryFileNames, AnEmptyNameLoadsNoLibrary) {
    // Not the program itself, whose symbols (strlen among them) would then be callable.
    EXPECT_EQ(loadSharedLibrary(""), nullptr);
}

TEST(CStrings, TheRingReusesItsBuffersAfter256Copies) {
    // Texts of one length, so that a reused entry's buffer is big enough to stay.
    auto numbered = [](int i) {
        const std::string digits = std::to_string(i);
        return "text " + std::string(3 - digits.size(), '0') + digits;
    };
    std::vector<const char*> buffers;
    for (int i = 0; i < 257; ++i)
        buffers.push_back(call<const char*>("_ebStrToCStr", text(numbered(i))));
    EXPECT_EQ(buffers[256], buffers[0]);
    EXPECT_STREQ(buffers[256], "text 256");
    EXPECT_EQ(std::set<const char*>(buffers.begin(), buffers.end() - 1).size(), 256u)
        << "the first 256 copies are in distinct buffers";
    // The entry used just before the wrap is not overwritten until 256 copies later.
    EXPECT_STREQ(buffers[255], "text 255") << "still valid after 255 further copies";

    // A longer text in a reused entry gets a buffer that holds it.
    for (int i = 0; i < 255; ++i) call<const char*>("_ebStrToCStr", text(""));
    const std::string longer(1000, 'z');
    EXPECT_EQ(call<const char*>("_ebStrToCStr", text(longer)), longer);
}

TEST(CStrings, EmbeddedNulsEndTheCopyAndTextsBecomeStrings) {
    using namespace std::string_literals;
    // The copy stops at the embedded NUL, so the C string is "ab".
    EXPECT_STREQ(call<const char*>("_ebStrToCStr", text("ab\0cd"s)), "ab");
    EXPECT_EQ(take(call<RuntimeString*>("_ebCStrToStr", "from a library")), "from a library");
    // A null C string becomes an empty string.
    EXPECT_EQ(take(call<RuntimeString*>("_ebCStrToStr", static_cast<const char*>(nullptr))), "");
}

TEST(UserlibsModule, RegistersItsThreeRoutinesInOrder) {
    const std::vector<std::string> names = signaturesOf(userlibs_register);
    EXPECT_THAT(names, ElementsAre("_ebLoadLibs", "_ebStrToCStr", "_ebCStrToStr"));
}

} // namespace
