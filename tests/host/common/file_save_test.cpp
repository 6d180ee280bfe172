// Saves of files that belong to other users, lie in folders that take no new file, are mounted
// on their own or are locked by other processes. The fixtures are made as root and each save
// runs in a child process as the user of its case, so every test here is skipped where the
// tests do not run as root.
#include "common/file_text.h"

#include "support/lock_holder.h"
#include "support/other_user.h"
#include "support/temp_folder.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

std::size_t entriesIn(const std::string& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class FileSave : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != kRootUser) GTEST_SKIP() << "the fixtures need other users' files";
        // The test's own folder must be reachable by the other users.
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(store.c_str(), 0755), 0);
    }

    TempFolder folder;
    const std::string store = folder.file("store");
    const std::string file = store + "/Kaleidon.ini";
};

// The saved file keeps who may read it. Where the folder takes a new file that can keep the
// owner and group, the file is still replaced whole; elsewhere it is written in place.
TEST_F(FileSave, KeepsTheOwnerGroupAndModeAndWritesInPlaceOnlyWhereItMust) {
    const struct {
        const char* name;
        FileOwner folderOwner;
        mode_t folderMode;
        FileOwner fileOwner;
        mode_t fileMode;
        uid_t writer;
        std::vector<gid_t> writerGroups;
        bool linked; // saved through a link in a folder of the writer's own
        bool replaced;
    } cases[] = {
        {"RootSavesAUsersPrivateFile",
         {kUser, kUser},
         0755,
         {kUser, kUser},
         0600,
         kRootUser,
         {},
         false,
         true},
        {"AMemberSavesItsGroupsFile",
         {kRootUser, kSharedGroup},
         02775,
         {kRootUser, kSharedGroup},
         0660,
         kUser,
         {kSharedGroup},
         false,
         false},
        {"AUserSavesItsFileOfAGroupItBelongsTo",
         {kUser, kUser},
         0755,
         {kUser, kSharedGroup},
         0640,
         kUser,
         {kSharedGroup},
         false,
         true},
        {"AUserSavesItsFileInAFolderOfRoot",
         {kRootUser, kRootUser},
         0755,
         {kUser, kUser},
         0644,
         kUser,
         {},
         false,
         false},
        {"AUserSavesAnothersSharedFileInASharedFolder",
         {kRootUser, kRootUser},
         01777,
         {kOtherUser, kOtherUser},
         0666,
         kUser,
         {},
         false,
         false},
        {"AUserSavesThroughALinkIntoAFolderOfRoot",
         {kRootUser, kRootUser},
         0755,
         {kUser, kUser},
         0644,
         kUser,
         {},
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.file("own"));
        ASSERT_EQ(::chmod(store.c_str(), 0755), 0);
        fs::remove(file);
        writeFile(file, "[A]\r\na=1\r\n");
        ASSERT_TRUE(makeOwned(file, c.fileOwner, c.fileMode));
        ASSERT_TRUE(makeOwned(store, c.folderOwner, c.folderMode));
        std::string saved = file;
        if (c.linked) {
            ASSERT_EQ(::mkdir(folder.file("own").c_str(), 0755), 0);
            ASSERT_TRUE(makeOwned(folder.file("own"), {c.writer, c.writer}, 0755));
            saved = folder.file("own/Kaleidon.ini");
            fs::create_symlink(file, saved);
        }
        const struct stat before = statOf(file);

        EXPECT_EQ(
            runAsUser(c.writer, c.writerGroups,
                      [&] { return saveFileText(saved, "[A]\r\na=2\r\n") == FileWrite::Done; }),
            0);
        const struct stat after = statOf(file);
        EXPECT_EQ(readFile(file), "[A]\r\na=2\r\n");
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
        EXPECT_EQ(entriesIn(store), 1u) << "a temporary file stays behind";
        EXPECT_EQ(fs::is_symlink(saved), c.linked);
    }
}

// Written in place, a text longer than the old one that the disk has no room for leaves the
// old one whole; a shorter one takes the file's end off. The file size limit stands in for
// the full disk.
TEST_F(FileSave, InPlaceATextTheDiskHasNoRoomForLeavesTheOldOne) {
    const std::string old = "[A]\r\na=1\r\nb=2\r\n";
    const struct {
        const char* name;
        std::string text;
        bool saved;
    } cases[] = {
        {"Longer", "[A]\r\na=9\r\nb=2\r\nc=3\r\n", false},
        {"Shorter", "[A]\r\na=1\r\n", true},
    };
    ASSERT_TRUE(makeOwned(store, {kRootUser, kRootUser}, 0755));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, old);
        ASSERT_TRUE(makeOwned(file, {kUser, kUser}, 0644));
        const int exit = runAsUser(kUser, {}, [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{old.size(), old.size()};
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                   saveFileText(file, c.text) == FileWrite::Done;
        });
        EXPECT_EQ(exit, c.saved ? 0 : 1);
        EXPECT_EQ(readFile(file), c.saved ? c.text : old);
    }
}

// Another program's lock on the file (a reader that holds it while it runs, or a writer), of
// either kind that programs take, must hold no save for long: the save gives up after about a
// second, or as soon as it is told to stop waiting, and writes nothing; once the lock is let
// go, it writes. A flock held a save in place without end (the dialog froze, and a run neither
// started its renderer nor ended on SIGTERM); a record lock (fcntl, lockf) was not seen at all,
// nor was any lock on a file replaced through a rename, which leaves the lock on the old file.
void expectEveryLockOfAnotherProcessSeen(const std::string& file) {
    const std::string old = "[A]\r\na=1\r\n";
    for (const LockKind kind : kEveryLockKind) {
        SCOPED_TRACE(lockKindName(kind));
        writeFile(file, old);
        ASSERT_TRUE(makeOwned(file, {kUser, kUser}, 0644));
        LockHolder holder(file, kind);
        ASSERT_TRUE(holder.holding());

        EXPECT_EQ(
            runAsUser(kUser, {},
                      [&] { return saveFileText(file, "[A]\r\na=2\r\n") == FileWrite::Locked; }),
            0);
        EXPECT_EQ(runAsUser(kUser, {},
                            [&] {
                                int asked = 0;
                                const auto stopOnThirdQuestion = [&asked] { return ++asked == 3; };
                                return saveFileText(file, "[A]\r\na=3\r\n", stopOnThirdQuestion) ==
                                           FileWrite::Locked &&
                                       asked == 3;
                            }),
                  0)
            << "the wait went on after it was told to stop";
        EXPECT_EQ(readFile(file), old);

        holder.release();
        EXPECT_EQ(
            runAsUser(kUser, {},
                      [&] { return saveFileText(file, "[A]\r\na=4\r\n") == FileWrite::Done; }),
            0);
        EXPECT_EQ(readFile(file), "[A]\r\na=4\r\n");
    }
}

TEST_F(FileSave, InPlaceALockOfAnotherProcessIsSeenAndNotWaitedForWithoutEnd) {
    ASSERT_TRUE(makeOwned(store, {kRootUser, kRootUser}, 0755));
    expectEveryLockOfAnotherProcessSeen(file);
}

TEST_F(FileSave, ReplacedALockOfAnotherProcessIsSeenAndNotWaitedForWithoutEnd) {
    ASSERT_TRUE(makeOwned(store, {kUser, kUser}, 0755));
    expectEveryLockOfAnotherProcessSeen(file);
}

// Another program may replace the file while a save waits for the lock on it: the lock that
// counts is then the new file's, and the save writes the file that the name holds, in place
// (a group's file saved by one of its members) or through a rename.
TEST_F(FileSave, AFileReplacedWhileTheSaveWaitsForItsLockIsLockedAndSavedInItsTurn) {
    const struct {
        const char* name;
        FileOwner folderOwner;
        mode_t folderMode;
        FileOwner fileOwner;
        mode_t fileMode;
        std::vector<gid_t> writerGroups;
        bool inPlace;
    } cases[] = {
        {"InPlace",
         {kRootUser, kSharedGroup},
         02775,
         {kRootUser, kSharedGroup},
         0660,
         {kSharedGroup},
         true},
        {"Replaced", {kUser, kUser}, 0755, {kUser, kUser}, 0644, {}, false},
    };
    const std::string replacement = store + "/replacement";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(makeOwned(store, c.folderOwner, c.folderMode));
        writeFile(file, "[A]\r\na=1\r\n");
        ASSERT_TRUE(makeOwned(file, c.fileOwner, c.fileMode));
        LockHolder holder(file, LockKind::FlockExclusive);
        ASSERT_TRUE(holder.holding());
        writeFile(replacement, "[A]\r\na=5\r\n");
        ASSERT_TRUE(makeOwned(replacement, c.fileOwner, c.fileMode));
        const ino_t replacementFile = statOf(replacement).st_ino;

        EXPECT_EQ(runAsUser(kUser, c.writerGroups,
                            [&] {
                                int asked = 0;
                                const auto replaceOnFirstQuestion = [&] {
                                    if (++asked == 1)
                                        std::rename(replacement.c_str(), file.c_str());
                                    return false;
                                };
                                return saveFileText(file, "[A]\r\na=2\r\n",
                                                    replaceOnFirstQuestion) == FileWrite::Done &&
                                       asked >= 1;
                            }),
                  0);
        EXPECT_EQ(readFile(file), "[A]\r\na=2\r\n");
        EXPECT_EQ(statOf(file).st_ino == replacementFile, c.inPlace);
        EXPECT_EQ(entriesIn(store), 1u) << "a temporary file stays behind";
    }
}

// Runs the action in a child process with a mount namespace of its own, whose mounts are
// private: what it mounts goes with it. Its exit code: 0 when the action gave true, 1 when
// false, 2 when there was no namespace to be had, -1 when it did not exit.
int runInMountNamespace(const std::function<bool()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(2);
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A container hands a single settings file over as a mount of its own, often in a folder of
// a read-only image. A new file cannot be renamed over it (EBUSY), nor made in such a folder
// (EROFS), and the save failed, saying that the file could not be written, though it could.
// It is written in place, by root as by its user in the user's own folder; a mount that is
// read-only is still not written at all.
TEST_F(FileSave, AFileMountedOnItsOwnIsWrittenInPlaceUnlessTheMountIsReadOnly) {
    const struct {
        const char* name;
        uid_t writer;
        bool readOnly;
        bool readOnlyFolder;
    } cases[] = {
        {"RootOnAWritableMount", kRootUser, false, false},
        {"ItsUserOnAWritableMount", kUser, false, false},
        {"RootOnAReadOnlyMount", kRootUser, true, false},
        {"ItsUserOnAReadOnlyMount", kUser, true, false},
        {"RootOnAWritableMountInAReadOnlyFolder", kRootUser, false, true},
        {"ItsUserOnAWritableMountInAReadOnlyFolder", kUser, false, true},
        {"ItsUserOnAReadOnlyMountInAReadOnlyFolder", kUser, true, true},
    };
    const std::string old = "[A]\r\na=1\r\n";
    const std::string text = "[A]\r\na=2\r\nb=3\r\n";
    const std::string handed = folder.file("handed");
    const std::string source = handed + "/Kaleidon.ini";
    ASSERT_EQ(::mkdir(handed.c_str(), 0755), 0);
    ASSERT_TRUE(makeOwned(store, {kUser, kUser}, 0755));
    writeFile(file, "");
    ASSERT_TRUE(makeOwned(file, {kUser, kUser}, 0644));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(source, old);
        ASSERT_TRUE(makeOwned(source, {kUser, kUser}, 0644));
        const FileWrite expected = c.readOnly ? FileWrite::Failed : FileWrite::Done;
        EXPECT_EQ(
            runInMountNamespace([&] {
                constexpr unsigned long kReadOnly = MS_BIND | MS_REMOUNT | MS_RDONLY;
                const auto mountReadOnly = [&](const std::string& path) {
                    return ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                           ::mount(nullptr, path.c_str(), nullptr, kReadOnly, nullptr) == 0;
                };
                return (!c.readOnlyFolder || mountReadOnly(store)) &&
                       ::mount(source.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                       (!c.readOnly ||
                        ::mount(nullptr, file.c_str(), nullptr, kReadOnly, nullptr) == 0) &&
                       runAsUser(c.writer, {},
                                 [&] { return saveFileText(file, text) == expected; }) == 0 &&
                       entriesIn(store) == 1;
            }),
            0);
        EXPECT_EQ(readFile(source), c.readOnly ? old : text);
        EXPECT_EQ(readFile(file), "") << "the mount point was written";
    }
}

// The file's text as a reader sees it between two writes in place: a writer holds the file's
// lock from its first byte until the file has its new length.
std::string readBetweenWrites(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_SH) != 0) return "<not read>";
    std::string text = readFile(path);
    ::close(fd);
    return text;
}

// Two dialogs saving at once in place, in two processes or in two threads of one (which a
// lock that belonged to the process would not keep apart): each save leaves the whole text of
// one of them, never the end of a longer text behind a shorter one.
TEST_F(FileSave, InPlaceTwoWritersAtOnceLeaveOneWholeText) {
    const std::string shortText = "[A]\r\na=1\r\n";
    const std::string longText = "[A]\r\na=1\r\n" + std::string(4000, ';') + "\r\n";
    ASSERT_TRUE(makeOwned(store, {kRootUser, kRootUser}, 0755));
    constexpr int kSaves = 500;
    const auto saveOften = [&](const std::string& text) {
        for (int save = 0; save < kSaves; ++save) {
            if (saveFileText(file, text) != FileWrite::Done) return false;
            const std::string seen = readBetweenWrites(file);
            if (seen != shortText && seen != longText) return false;
        }
        return true;
    };
    for (const bool oneProcess : {false, true}) {
        SCOPED_TRACE(oneProcess ? "two threads of one process" : "two processes");
        writeFile(file, shortText);
        ASSERT_TRUE(makeOwned(file, {kUser, kUser}, 0644));
        if (oneProcess) {
            EXPECT_EQ(runAsUser(kUser, {},
                                [&] {
                                    bool savedShort = false;
                                    std::thread other([&] { savedShort = saveOften(shortText); });
                                    const bool savedLong = saveOften(longText);
                                    other.join();
                                    return savedShort && savedLong;
                                }),
                      0);
        } else {
            std::vector<pid_t> writers;
            for (const std::string* text : {&shortText, &longText}) {
                const pid_t child = ::fork();
                if (child == 0) ::_exit(runAsUser(kUser, {}, [&] { return saveOften(*text); }));
                writers.push_back(child);
            }
            for (const pid_t writer : writers) {
                int status = 0;
                ASSERT_EQ(::waitpid(writer, &status, 0), writer);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
        }
        const std::string text = readFile(file);
        EXPECT_TRUE(text == shortText || text == longText);
    }
}

} // namespace
