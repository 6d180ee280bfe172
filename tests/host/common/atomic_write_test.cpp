// The writer's calls of fsync and rename, seen through the linker: this program is linked with
// --wrap=fsync and --wrap=rename, so every such call comes here first and is recorded on its
// way to the C library.
#include "common/file_text.h"

#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Call {
    std::string name;
    std::string path; // fsync: the file the descriptor is open on; rename: the source
    std::string to;   // rename: the destination
};

std::vector<Call> calls;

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
    return __real_rename(from, to);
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

} // namespace
