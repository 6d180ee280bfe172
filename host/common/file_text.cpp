#include "common/file_text.h"

#include "common/file_attributes.h"
#include "common/file_lock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the temporary file is made with. The kernel takes the umask (or the folder's default
// ACL) off a new file's; a replacement gets the old file's mode afterwards, and until then no
// one else may open it, so that no one holds it open for reading once it has the text.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kReplacementMode = 0600;

// Letters for the temporary file's name, and how many names are tried.
constexpr char kNameLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kNameTries = 100;

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path at the end of a chain of symbolic links: the file that a write through the path
// replaces. None for a chain that loops or cannot be read.
std::optional<std::string> endOfLinks(std::string path) {
    for (int link = 0; link < kMostLinks; ++link) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(path, error).string();
        if (error || target.empty()) return std::nullopt;
        path = target.front() == '/' ? target : folderOf(path) + "/" + target;
    }
    return std::nullopt;
}

// A file that this process may not write is written neither in place nor through a rename in
// its folder. Nor is one that nobody may write: its owner made it read-only, and a privileged
// process, which could write it all the same, leaves it alone too.
bool mayWrite(const std::string& path, const struct stat& info) {
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return (info.st_mode & kAnyWrite) != 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// From the given offset, or without one from where the descriptor stands.
bool writeAll(int fd, const std::string& text, off_t offset = -1) {
    std::size_t written = 0;
    while (written < text.size()) {
        const char* from = text.data() + written;
        const std::size_t left = text.size() - written;
        const ssize_t n = offset < 0
                              ? ::write(fd, from, left)
                              : ::pwrite(fd, from, left, offset + static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> readAll(int fd) {
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return text;
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            return std::nullopt;
    }
}

// Errors of a folder that may not be written to, or of a file whose owner may not be given.
bool isRefusal(int error) { return error == EACCES || error == EPERM; }

// Errors of a folder that takes no new file: refused, or on a read-only mount while the file
// itself may be mounted writable on its own (a container's settings file).
bool takesNoNewFile(int error) { return isRefusal(error) || error == EROFS; }

// A file of a name that no other file has, "." and the target's name and six letters, in the
// target's folder, made with the mode; its name goes into temporary.
int createTemporary(const std::string& target, mode_t mode, std::string& temporary) {
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::random_device random;
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kNameLetters - 2);
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        temporary = folderOf(target) + "/." + name + ".";
        for (int i = 0; i < 6; ++i) temporary += kNameLetters[letter(random)];
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

enum class Replacement { Done, Failed, NotHere };

// A new file beside the target, holding the text and flushed: after a crash the target's name
// then holds the old text or the whole new one, never an empty or partial file. It is written
// before the target's locks are taken, so that another writer waits for no disk. Unless it
// takes the target's place, it is removed again.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() {
        if (fd_ < 0) return;
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // NotHere when the folder takes no new file and the target is to be replaced: it may then
    // be written in place.
    Replacement write(const std::string& target, bool replacing, const std::string& text) {
        fd_ = createTemporary(target, replacing ? kReplacementMode : kNewFileMode, path_);
        if (fd_ < 0)
            return replacing && takesNoNewFile(errno) ? Replacement::NotHere : Replacement::Failed;
        return writeAll(fd_, text) && ::fsync(fd_) == 0 ? Replacement::Done : Replacement::Failed;
    }

    int descriptor() const { return fd_; }

    // NotHere where it cannot be renamed over the target, which may still be written: the
    // target is mounted there on its own (a container's settings file), or lies on another
    // mount than its folder.
    Replacement renameOver(const std::string& target) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) == 0 && std::rename(path_.c_str(), target.c_str()) == 0)
            return Replacement::Done;
        const int error = errno;
        ::unlink(path_.c_str());
        return error == EBUSY || error == EXDEV ? Replacement::NotHere : Replacement::Failed;
    }

private:
    int fd_ = -1;
    std::string path_;
};

// The old file's owner, group, mode, ACL and attributes; NotHere when one of them cannot be
// given.
Replacement takeOver(int fd, const std::string& target, const struct stat& existing) {
    // The owner first: a change of owner takes the set-id bits and file capabilities away.
    struct stat made {};
    if (::fstat(fd, &made) != 0) return Replacement::Failed;
    if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        ::fchown(fd, existing.st_uid, existing.st_gid) != 0)
        return isRefusal(errno) ? Replacement::NotHere : Replacement::Failed;
    // With an ACL, the group bits of the mode are its mask: the ACL's own group entry comes
    // back with the ACL, and without it the group would get the mask's permissions.
    if (::fchmod(fd, existing.st_mode & 07777) != 0) return Replacement::Failed;
    return carryAttributes(target, fd) ? Replacement::Done : Replacement::NotHere;
}

// Room for the file to grow to the wanted size, taken before anything is written, so that a
// full disk leaves the old text whole: false, the file at its old size, when there is none.
bool takeRoom(int fd, off_t size, off_t wanted) {
    if (wanted <= size || ::posix_fallocate(fd, size, wanted - size) == 0) return true;
    // Taking room may have lengthened the file before it failed.
    while (::ftruncate(fd, size) != 0 && errno == EINTR) continue;
    return false;
}

// Under the file's lock, so that two writers in place never mix their texts. The lock is let
// go before the flush: the other writer waits for the bytes, not for the disk.
FileWrite writeInPlace(FileWriteLock& lock, const struct stat& existing, const std::string& text) {
    const int fd = lock.descriptor();
    const auto size = static_cast<off_t>(text.size());
    const bool ok = takeRoom(fd, existing.st_size, size) && writeAll(fd, text, 0) &&
                    ::ftruncate(fd, size) == 0 && lock.unlock() && ::fsync(fd) == 0;
    return lock.close() && ok ? FileWrite::Done : FileWrite::Failed;
}

} // namespace

FileText readFileText(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {errno == ENOENT ? FileState::Missing : FileState::Unreadable, {}};
    std::optional<std::string> text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) text = readAll(fd);
    ::close(fd);
    if (!text) return {FileState::Unreadable, {}};
    return {FileState::Read, std::move(*text)};
}

// The file is locked before anything about it is decided, and stays locked until its new
// text is in place: another writer's lock is seen on the file that is there, whichever way the
// text then goes in, and the owner, mode and attributes that a replacement takes over are
// those of that file.
FileWrite saveFileText(const std::string& path, const std::string& text,
                       const std::function<bool()>& stopWaiting) {
    const auto target = endOfLinks(path);
    if (!target) return FileWrite::Failed;
    struct stat existing {};
    const bool replacing = ::stat(target->c_str(), &existing) == 0;
    TemporaryFile replacement;
    Replacement way = replacement.write(*target, replacing, text);
    if (way == Replacement::Failed) return FileWrite::Failed;
    if (!replacing)
        return replacement.renameOver(*target) == Replacement::Done ? FileWrite::Done
                                                                    : FileWrite::Failed;
    FileWriteLock lock(*target, stopWaiting);
    if (lock.taking() != LockTaking::Taken)
        return lock.taking() == LockTaking::Busy ? FileWrite::Locked : FileWrite::Failed;
    if (::fstat(lock.descriptor(), &existing) != 0 || !S_ISREG(existing.st_mode) ||
        !mayWrite(*target, existing))
        return FileWrite::Failed;
    if (way == Replacement::Done) way = takeOver(replacement.descriptor(), *target, existing);
    if (way == Replacement::Done) way = replacement.renameOver(*target);
    switch (way) {
    case Replacement::Done: return FileWrite::Done;
    case Replacement::Failed: return FileWrite::Failed;
    case Replacement::NotHere: break;
    }
    return writeInPlace(lock, existing, text);
}
