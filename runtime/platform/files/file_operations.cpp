/*
 * Thin wrappers over POSIX calls on host paths, each turning the call's result into a bool, string
 * or size. copyRegularFile checks the source before any byte moves, then streams it in 64 KiB
 * blocks through writeAll. firstMatchingEntry tests folder entries in listing order with fnmatch,
 * ignoring case.
 */
#include "platform/files/file_operations.h"

#include "platform/files/directory_listing.h"

#include <cerrno>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

bool makeFolder(const std::string& hostPath) { return mkdir(hostPath.c_str(), 0777) == 0; }
bool removeFolder(const std::string& hostPath) { return rmdir(hostPath.c_str()) == 0; }
bool removeFile(const std::string& hostPath) { return unlink(hostPath.c_str()) == 0; }
bool changeFolder(const std::string& hostPath) { return chdir(hostPath.c_str()) == 0; }

std::string currentFolder() {
    std::vector<char> buffer(256);
    // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles (256, 512,
    // 1024 …) until the path fits; any other error gives "".
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return "";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

FileKind fileKind(const std::string& hostPath) {
    struct stat info;
    // stat follows links, so a link reports its target's kind and a dangling one is Missing;
    // anything not a folder, a device included, counts as File.
    if (stat(hostPath.c_str(), &info) != 0) return FileKind::Missing;
    return S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::File;
}

int64_t regularFileSize(const std::string& hostPath) {
    struct stat info;
    if (stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return info.st_size;
}

namespace {

bool writeAll(int descriptor, const char* bytes, ssize_t count) {
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, so the loop cannot spin without progress; short
        // writes advance and retry.
        if (written <= 0) return false;
        bytes += written;
        count -= written;
    }
    return true;
}

bool copyContent(int from, int to) {
    char block[65536];
    for (;;) {
        const ssize_t got = read(from, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!writeAll(to, block, got)) return false;
    }
}

} // namespace

bool copyRegularFile(const std::string& from, const std::string& to) {
    const int source = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0) return false;
    struct stat sourceInfo;
    struct stat targetInfo;
    // Opened without waiting, so a pipe is refused by the type check instead of blocking. The same
    // device and inode means the destination is the source itself, which O_TRUNC would empty
    // before a byte is read.
    const bool copyable =
        fstat(source, &sourceInfo) == 0 && S_ISREG(sourceInfo.st_mode) &&
        !(stat(to.c_str(), &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
          targetInfo.st_ino == sourceInfo.st_ino);
    bool copied = false;
    if (copyable) {
        fcntl(source, F_SETFL, fcntl(source, F_GETFL) & ~O_NONBLOCK);
        // The source's permission bits apply only when the destination is created; an existing
        // file keeps its own.
        const int target =
            open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, sourceInfo.st_mode & 0777);
        if (target >= 0) {
            copied = copyContent(source, target);
            // close can report a write error that write did not, so both results must succeed.
            copied = close(target) == 0 && copied;
        }
    }
    close(source);
    return copied;
}

std::string firstMatchingEntry(const std::string& hostPattern) {
    const size_t slash = hostPattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : hostPattern.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? hostPattern : hostPattern.substr(slash + 1);
    if (pattern == "*.*") pattern = "*";

    DirectoryListing* listing = DirectoryListing::open(folder.empty() ? "." : folder);
    if (!listing) return "";
    std::string name;
    std::string found;
    // Stops at the first match, so with several matches the one listed first wins.
    while (found.empty() && listing->next(name))
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) found = folder + name;
    delete listing;
    return found;
}
