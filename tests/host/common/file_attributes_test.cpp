// Saves of files that carry an ACL or extended attributes, and of new files in a folder with a
// default ACL. The fixtures are made as root and each save runs in a child process as the user
// of its case, so every test here is skipped where the tests do not run as root. They are made
// where the file system keeps ACLs and user attributes: in the temporary folder, or else in
// the build tree (tmpfs keeps user attributes only from Linux 6.6 on).
#include "common/file_text.h"

#include "support/file_acl.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A user who is a member of the group of kUser's files, and no more.
constexpr uid_t kGroupMember = 1002;
constexpr gid_t kUsersGroup = kUser;

struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Whether the user may open the file as the flags ask: 0 yes, 1 no.
int opensAs(uid_t user, const std::vector<gid_t>& groups, const std::string& path, int flags) {
    return runAsUser(user, groups, [&] {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    });
}

// The folder keeps an ACL and a user attribute on its files, and other users reach them.
bool keepsAttributes(const TempFolder& folder) {
    const std::string probe = folder.file("probe");
    writeFile(probe, "");
    const bool kept =
        ::chmod(folder.path().c_str(), 0755) == 0 && grantUserAccess(probe, kOtherUser, kRead) &&
        setAttribute(probe, "user.probe", "1") && opensAs(kOtherUser, {}, probe, O_RDONLY) == 0;
    fs::remove(probe);
    return kept;
}

class FileSaveAttributes : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != kRootUser) GTEST_SKIP() << "the fixtures need other users' files";
        for (const std::string& base :
             {fs::temp_directory_path().string(), std::string(HOST_TEST_BUILD_FOLDER)}) {
            folder = std::make_unique<TempFolder>(base);
            if (keepsAttributes(*folder)) break;
            folder.reset();
        }
        if (!folder)
            GTEST_SKIP() << "neither the temporary folder's file system nor the build tree's "
                            "keeps ACLs and user attributes";
        store = folder->file("store");
        file = store + "/Kaleidon.ini";
        ASSERT_EQ(::mkdir(store.c_str(), 0755), 0);
    }

    std::unique_ptr<TempFolder> folder;
    std::string store;
    std::string file;
};

// The user's file grants one more user access through its ACL, which also makes the mode's
// group bits show the ACL's mask (rw) in place of the group's own permissions (r). The new
// file took the mode alone: that user lost access, the group gained write, and the attributes
// were gone. Where an attribute cannot be given, the file is written in place instead.
TEST_F(FileSaveAttributes, ASaveKeepsTheAclAndTheAttributesAndGivesTheGroupNothingMore) {
    const struct {
        const char* name;
        uid_t writer;
        std::vector<std::string> attributes; // given to the file by root
        bool linked; // saved through a link in another folder of the owner's
        bool replaced;
    } cases[] = {
        {"RootSavesAUsersFile",
         kRootUser,
         {"user.note", "trusted.note", "security.note"},
         false,
         true},
        {"TheOwnerSavesItsFile", kUser, {"user.note"}, false, true},
        {"TheOwnerSavesItsFileThroughALink", kUser, {"user.note"}, true, true},
        // Only a privileged process may give a security attribute.
        {"TheOwnerSavesItsFileWithAnAttributeOnlyRootMayGive",
         kUser,
         {"user.note", "security.note"},
         false,
         false},
    };
    ASSERT_TRUE(makeOwned(store, {kUser, kUser}, 0755));
    const std::string own = folder->file("own");
    ASSERT_EQ(::mkdir(own.c_str(), 0755), 0);
    ASSERT_TRUE(makeOwned(own, {kUser, kUser}, 0755));
    const std::string link = own + "/Kaleidon.ini";
    fs::create_symlink(file, link);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        writeFile(file, "[A]\r\na=1\r\n");
        ASSERT_TRUE(makeOwned(file, {kUser, kUsersGroup}, 0640));
        ASSERT_TRUE(grantUserAccess(file, kOtherUser, kRead | kWrite));
        for (const std::string& name : c.attributes)
            ASSERT_TRUE(setAttribute(file, name, "kept: " + name));
        const struct stat before = statOf(file);
        ASSERT_EQ(before.st_mode & 07777, 0660u) << "the mask shows as the group's bits";
        const std::string acl = accessAcl(file);

        EXPECT_EQ(runAsUser(c.writer, {},
                            [&] {
                                return saveFileText(c.linked ? link : file, "[A]\r\na=2\r\n") ==
                                       FileWrite::Done;
                            }),
                  0);
        const struct stat after = statOf(file);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(readFile(file), "[A]\r\na=2\r\n");
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(accessAcl(file), acl);
        for (const std::string& name : c.attributes)
            EXPECT_EQ(attribute(file, name), "kept: " + name) << name;
        EXPECT_EQ(opensAs(kOtherUser, {}, file, O_RDWR), 0) << "the ACL's user lost access";
        EXPECT_EQ(opensAs(kGroupMember, {kUsersGroup}, file, O_RDONLY), 0);
        EXPECT_EQ(opensAs(kGroupMember, {kUsersGroup}, file, O_WRONLY), 1) << "the group may write";
        EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 1)
            << "a temporary file stays behind";
    }
}

// A folder's default ACL gives every new file in it an ACL, the temporary file among them; a
// file that had none must not come out of a save with one.
TEST_F(FileSaveAttributes, AFileWithoutAnAclGetsNoneFromItsFoldersDefaultAcl) {
    ASSERT_TRUE(makeOwned(store, {kUser, kUser}, 0755));
    ASSERT_TRUE(grantUserAccessToNewFiles(store, kOtherUser, kRead | kWrite));
    for (const uid_t writer : {kRootUser, kUser}) {
        SCOPED_TRACE("saved by user " + std::to_string(writer));
        fs::remove(file);
        writeFile(file, "[A]\r\na=1\r\n");
        ASSERT_TRUE(makeOwned(file, {kUser, kUsersGroup}, 0640));
        ASSERT_EQ(::removexattr(file.c_str(), "system.posix_acl_access"), 0);
        const struct stat before = statOf(file);

        EXPECT_EQ(
            runAsUser(writer, {},
                      [&] { return saveFileText(file, "[A]\r\na=2\r\n") == FileWrite::Done; }),
            0);
        EXPECT_EQ(readFile(file), "[A]\r\na=2\r\n");
        EXPECT_EQ(statOf(file).st_mode, before.st_mode);
        EXPECT_EQ(accessAcl(file), "");
        EXPECT_EQ(opensAs(kOtherUser, {}, file, O_RDONLY), 1) << "the folder's user may read";
    }
}

// A new file takes what the folder's default ACL gives, as any program's new file does.
TEST_F(FileSaveAttributes, ANewFileTakesTheFoldersDefaultAcl) {
    ASSERT_TRUE(grantUserAccessToNewFiles(store, kOtherUser, kRead | kWrite));
    const std::string made = store + "/made by open";
    ASSERT_EQ(runAsUser(kRootUser, {},
                        [&] {
                            ::umask(022);
                            const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                            return fd >= 0 && ::close(fd) == 0 &&
                                   saveFileText(file, "[A]\r\n") == FileWrite::Done;
                        }),
              0);
    EXPECT_EQ(readFile(file), "[A]\r\n");
    EXPECT_EQ(statOf(file).st_mode, statOf(made).st_mode);
    EXPECT_EQ(accessAcl(file), accessAcl(made));
    EXPECT_NE(accessAcl(file), "");
}

} // namespace
