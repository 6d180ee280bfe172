// The writer's calls of fsync, rename, flock and fcntl, seen through the linker: this program is
// linked with --wrap for each, so every such call comes here first and is recorded on its way
// to the C library, or, for a rename or a lock that a test makes fail, fails.
#include "common/file_text.h"

#include "support/temp_folder.h"

#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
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
// What every lock call (flock, and fcntl's record locks) fails with, where a test makes them
// fail; 0: they do their work.
int lockError = 0;
// The file whose locks each fsync looks at, where a test asks, and whether it found either
// lock held by the saving writer.
std::string lockWatched;
bool lockedAtFsync = false;

// Whether another open file of the path finds its flock or a record lock held.
bool lockedElsewhere(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock record {};
    record.l_type = F_RDLCK;
    record.l_whence = SEEK_SET;
    const bool locked =
        ::flock(fd, LOCK_SH | LOCK_NB) != 0 || ::fcntl(fd, F_OFD_SETLK, &record) != 0;
    ::close(fd);
    return locked;
}

} // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __real_flock(int fd, int operation);
extern "C" int __real_fcntl(int fd, int command, ...);

extern "C" int __wrap_fsync(int fd) {
    std::error_code error;
    const fs::path file = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    calls.push_back({"fsync", file.string(), {}});
    if (!lockWatched.empty() && lockedElsewhere(lockWatched)) lockedAtFsync = true;
    return __real_fsync(fd);
}

extern "C" int __wrap_flock(int fd, int operation) {
    if (lockError == 0) return __real_flock(fd, operation);
    errno = lockError;
    return -1;
}

extern "C" int __wrap_fcntl(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    const bool lockCall = command == F_OFD_SETLK || command == F_OFD_SETLKW || command == F_SETLK ||
                          command == F_SETLKW;
    if (lockError == 0 || !lockCall) return __real_fcntl(fd, command, argument);
    errno = lockError;
    return -1;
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

// Another writer waits for the file's locks: were they held while the new text goes to disk,
// a slow disk (a second and more) would make that writer give up, saying that another program
// holds them. The text is flushed first, then the locks are taken, both ways of writing.
TEST(AtomicWrite, TheFileIsNotLockedWhileItsNewTextIsFlushed) {
    for (const int error : {0, EBUSY}) {
        SCOPED_TRACE(error == 0 ? "through a rename" : "in place");
        TempFolder folder;
        const std::string file = folder.file("Kaleidon.ini");
        writeFile(file, "[A]\na=1\n");

        calls.clear();
        lockWatched = file;
        lockedAtFsync = false;
        renameError = error;
        const FileWrite result = saveFileText(file, "[A]\na=2\n");
        renameError = 0;
        lockWatched.clear();
        EXPECT_EQ(result, FileWrite::Done);
        EXPECT_FALSE(lockedAtFsync);
        EXPECT_EQ(readFile(file), "[A]\na=2\n");
    }
}

// A file system that keeps no locks (a home over a network without its lock service) says so
// when they are asked for; its files are saved without them, whichever way, as they were
// before locks were taken.
TEST(AtomicWrite, WhereTheFileSystemKeepsNoLocksTheFileIsSavedWithoutThem) {
    const struct {
        const char* name;
        int lockError;
        int renameError;
    } cases[] = {
        {"ENOLCK, through a rename", ENOLCK, 0},
        {"ENOLCK, in place", ENOLCK, EBUSY},
        {"EOPNOTSUPP, through a rename", EOPNOTSUPP, 0},
        {"EOPNOTSUPP, in place", EOPNOTSUPP, EBUSY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder.file("Kaleidon.ini");
        writeFile(file, "[A]\na=1\n");

        lockError = c.lockError;
        renameError = c.renameError;
        const FileWrite result = saveFileText(file, "[A]\na=2\n");
        lockError = 0;
        renameError = 0;
        EXPECT_EQ(result, FileWrite::Done);
        EXPECT_EQ(readFile(file), "[A]\na=2\n");
    }
}

} // namespace
