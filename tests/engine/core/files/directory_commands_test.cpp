/*
 * Tests of the directory and file commands, run inside a scratch folder. They cover listings, the
 * current folder, making, typing, sizing, copying and deleting files and folders, handles closed
 * twice or left open, and the registered signatures. Each body runs through runAsProgram, and
 * listFolder drives ReadDir, NextFile and CloseDir in the order a program would.
 */
#include "command_calls.h"
#include "core/files/filesystem_commands.h"
#include "registered_signatures.h"
#include "scratch_folder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

using DirectoryCommands = InScratchFolder;

// Every name of a listing, then what NextFile gives twice more after the last.
struct Listing {
    // Stays 0 when ReadDir refuses the name, and names and afterLast then stay empty.
    int handle = 0;
    std::set<std::string> names;
    std::vector<std::string> afterLast;
};

Listing listFolder(const std::string& folder) {
    Listing listing;
    listing.handle = call<int>("ReadDir", text(folder));
    if (!listing.handle) return listing;
    // The empty text NextFile gives after the last name ends the loop.
    for (std::string name;
         !(name = take(call<RuntimeString*>("NextFile", listing.handle))).empty();)
        listing.names.insert(name);
    // Two further calls show that the end stays at the end: the listing does not start over.
    for (int i = 0; i < 2; ++i)
        listing.afterLast.push_back(take(call<RuntimeString*>("NextFile", listing.handle)));
    call("CloseDir", listing.handle);
    return listing;
}

TEST_F(DirectoryCommands, ListingsGiveEveryNameThenEmptyTexts) {
    writeFile("a.txt", "a");
    writeFile("b.bin", "bb");
    std::filesystem::create_directory("Sub");
    writeFile("Sub/inner", "");
    Listing here, sub, missing, file, upper;
    runAsProgram([&] {
        here = listFolder(".");
        sub = listFolder("sub\\");
        upper = listFolder(folder_.path() + "/SUB");
        missing = listFolder("missing");
        file = listFolder("a.txt");
    });
    EXPECT_EQ(here.names, (std::set<std::string>{".", "..", "a.txt", "b.bin", "Sub"}));
    EXPECT_THAT(here.afterLast, ElementsAre("", ""));
    EXPECT_EQ(sub.names, (std::set<std::string>{".", "..", "inner"}));
    EXPECT_EQ(upper.names, sub.names);
    EXPECT_EQ(missing.handle, 0);
    EXPECT_EQ(file.handle, 0);
}

// An empty name lists the filesystem root, with . and .. added to what the directory iterator
// reports.
TEST_F(DirectoryCommands, EmptyNameListsTheRootFolder) {
    Listing root;
    runAsProgram([&] { root = listFolder(""); });
    std::set<std::string> expected = {".", ".."};
    for (const auto& entry : std::filesystem::directory_iterator("/"))
        expected.insert(entry.path().filename().string());
    EXPECT_EQ(root.names, expected);
}

// ChangeDir accepts INNER for inner, while CurrentDir reports the name as it is on disk. A folder
// that does not exist leaves the current folder as it was.
TEST_F(DirectoryCommands, CurrentFolderEndsWithASlashAndFollowsChangeDir) {
    std::filesystem::create_directory("inner");
    std::string start, inside, back, refused;
    runAsProgram([&] {
        start = take(call<RuntimeString*>("CurrentDir"));
        call("ChangeDir", text("INNER"));
        inside = take(call<RuntimeString*>("CurrentDir"));
        call("ChangeDir", text(".."));
        back = take(call<RuntimeString*>("CurrentDir"));
        call("ChangeDir", text("no such folder"));
        refused = take(call<RuntimeString*>("CurrentDir"));
    });
    const std::string expected = std::filesystem::current_path().string() + "/";
    EXPECT_EQ(start, expected);
    EXPECT_EQ(inside, expected + "inner/");
    EXPECT_EQ(back, expected);
    EXPECT_EQ(refused, expected);
}

// data.txt finds the file written as data.TXT, so these commands also match names regardless of
// case.
TEST_F(DirectoryCommands, FoldersAndFilesAreMadeTypedSizedCopiedAndDeleted) {
    writeFile("data.TXT", std::string(1234, 'd'));
    writeFile("old.bin", "old");
    std::vector<int> types, sizes;
    runAsProgram([&] {
        call("CreateDir", text("made"));
        call("CopyFile", text("data.txt"), text("made\\copy.bin"));
        call("CopyFile", text("data.txt"), text("old.bin"));
        call("CopyFile", text("data.txt"), text("DATA.txt")); // onto itself
        // Types are 2 for a folder, 1 for a file and 0 for a missing name.
        for (const char* name : {"made", "made/copy.bin", "missing", "data.txt"})
            types.push_back(call<int>("FileType", text(name)));
        // A folder or a missing name sizes 0. *.txt matches data.TXT and gives its 1234, while m*
        // names only the folder made and gives 0, as a folder does.
        for (const char* name : {"data.txt", "made", "missing", "*.txt", "m*", "*.none"})
            sizes.push_back(call<int>("FileSize", text(name)));

        call("DeleteDir", text("made")); // not empty: refused
        types.push_back(call<int>("FileType", text("made")));
        call("DeleteFile", text("made/copy.bin"));
        call("DeleteDir", text("made"));
        types.push_back(call<int>("FileType", text("made")));
    });
    // The last two types show made still there after the refused delete, then gone once its file
    // is removed.
    EXPECT_THAT(types, ElementsAre(2, 1, 0, 1, 2, 0));
    EXPECT_THAT(sizes, ElementsAre(1234, 0, 0, 1234, 0, 0));
    EXPECT_EQ(readFile("old.bin"), std::string(1234, 'd')) << "CopyFile replaces";
    EXPECT_EQ(readFile("data.TXT"), std::string(1234, 'd')) << "a copy onto itself loses nothing";
}

// Closing a listing twice, closing handle 0 and leaving a listing open at the end all end the run
// normally.
TEST_F(DirectoryCommands, ListingsLeftOpenAndUnknownHandlesAreHarmless) {
    const std::vector<std::string> events = runAsProgram([] {
        const int dir = call<int>("ReadDir", text("."));
        call("CloseDir", dir);
        call("CloseDir", dir);
        call("CloseDir", 0);
        call<int>("ReadDir", text("."));
    });
    EXPECT_THAT(events, ElementsAre("stop", "info Program has ended"));
}

// All seventeen signatures are compared in registration order.
TEST(FilesystemModule, RegistersItsSeventeenCommandsInOrder) {
    const std::vector<std::string> expected = {
        "%OpenFile$filename",    "%ReadFile$filename",   "%WriteFile$filename",
        "CloseFile%file_stream", "%FilePos%file_stream", "%SeekFile%file_stream%pos",
        "%ReadDir$dirname",      "CloseDir%dir",         "$NextFile%dir",
        "$CurrentDir",           "ChangeDir$dir",        "CreateDir$dir",
        "DeleteDir$dir",         "%FileSize$file",       "%FileType$file",
        "CopyFile$file$to",      "DeleteFile$file",
    };
    EXPECT_EQ(signaturesOf(filesystem_register), expected);
}

} // namespace
