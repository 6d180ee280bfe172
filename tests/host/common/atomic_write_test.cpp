// The writer's calls of fsync and rename, seen through the linker: this program is linked with
// --wrap=fsync and --wrap=rename, so every such call comes here first and is recorded on its
// way to the C library, or, for a rename that a test makes fail, fails.
#include "common/file_text.h"

#include "support/temp_folder.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Call {
    std::string name;
    std::string path; // fsync: the file the descriptor is open on; rename: the source
    std::string to;   // rename: the destination
};

std::vector<Call> calls;
// What the rename fails with, where a test makes it fail; 0: it does its work.
int renameError = 0;

} // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_fsync(int fd) {
    std::error_code error;
    const fs::path file = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    calls.push_back({"fsync", file.string(), {}});
    return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
    calls.push_back({"rename", from, to});
    if (renameError == 0) return __real_rename(from, to);
    errno = renameError;
    return -1;
}

namespace {

// After a crash between the rename and the kernel's own flush, an unflushed temporary file
// could leave the settings empty; flushed first, the name holds the old text or the new.
TEST(AtomicWrite, FlushesTheTemporaryFileInTheTargetsFolderBeforeTheRename) {
    TempFolder folder;
    fs::create_directory(folder.file("store"));
    const std::string target = folder.file("store/settings.ini");
    writeFile(target, "[A]\na=1\n");
    fs::create_symlink("store/settings.ini", folder.file("Kaleidon.ini"));

    calls.clear();
    ASSERT_EQ(saveFileText(folder.file("Kaleidon.ini"), "[A]\na=2\n"), FileWrite::Done);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "fsync");
    EXPECT_EQ(calls[1].name, "rename");
    EXPECT_EQ(calls[1].to, target);
    const fs::path temporary = calls[1].path;
    EXPECT_EQ(temporary.parent_path(), fs::path(folder.file("store")));
    EXPECT_EQ(fs::path(calls[0].path),
              fs::canonical(temporary.parent_path()) / temporary.filename());
    EXPECT_EQ(readFile(target), "[A]\na=2\n");
}

// A new file that cannot be renamed over the old one, which may still be written (the old one
// mounted on its own gives EBUSY, one on another mount than its folder EXDEV), made a failed
// save. The text is written in place instead; any other error of the rename is still a failed
// save, which leaves the old text and no temporary file.
TEST(AtomicWrite, WhereTheNewFileCannotTakeTheOldOnesPlaceTheOldOneIsWrittenInPlace) {
    const struct {
        const char* name;
        int error;
        bool written;
    } cases[] = {
        {"EBUSY", EBUSY, true},
        {"EXDEV", EXDEV, true},
        {"EIO", EIO, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder.file("Kaleidon.ini");
        writeFile(file, "[A]\na=1\n");
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);

        calls.clear();
        renameError = c.error;
        const FileWrite result = saveFileText(file, "[A]\na=2\n");
        renameError = 0;
        EXPECT_EQ(result, c.written ? FileWrite::Done : FileWrite::Failed);
        EXPECT_EQ(readFile(file), c.written ? "[A]\na=2\n" : "[A]\na=1\n");
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
            << "a temporary file stays behind";
    }
}

} // namespace
