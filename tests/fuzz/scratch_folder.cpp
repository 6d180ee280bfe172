#include "scratch_folder.h"

#include "scratch_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {

constexpr const char* subfolder = "sub";
constexpr const char* subPrefix = "sub/"; // how the files' names in it begin

// The descriptor of a folder or file, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

bool isDotOrDotDot(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Calls visit(name, type) for the folder's entries, "." and ".." left out, until it
// returns false; false when reading failed or visit said so. The entries are read into a
// buffer on the stack.
template <typename Visit> bool forEachEntry(int folder, Visit visit) {
    alignas(dirent64) char buffer[8192];
    if (lseek(folder, 0, SEEK_SET) != 0) return false;
    for (;;) {
        const ssize_t length = getdents64(folder, buffer, sizeof buffer);
        if (length < 0) return false;
        if (length == 0) return true;
        for (ssize_t at = 0; at < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            if (!isDotOrDotDot(entry->d_name) && !visit(entry->d_name, entry->d_type)) return false;
        }
    }
}

bool isFolder(int parent, const char* name, unsigned char type) {
    if (type != DT_UNKNOWN) return type == DT_DIR;
    struct stat status;
    return fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

void removeContents(int folder);

// Removes one entry of the folder, a folder with all it holds; whether it went.
bool removeEntry(int folder, const char* name, bool isFolderEntry) {
    if (!isFolderEntry) return unlinkat(folder, name, 0) == 0;
    const Descriptor inner(openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    if (inner.valid()) removeContents(inner.fd());
    return unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

// Removes what the folder holds, folders and all. Entries are removed a batch at a time
// and the folder read again from its start: an entry removed while the folder is read
// may make the reading skip another.
void removeContents(int folder) {
    for (;;) {
        bool removedAny = false, left = false;
        forEachEntry(folder, [&](const char* name, unsigned char type) {
            left = true;
            removedAny |= removeEntry(folder, name, isFolder(folder, name, type));
            return true;
        });
        if (!left || !removedAny) return;
    }
}

bool writeWhole(int fd, const unsigned char* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Whether the file is a regular file with these bytes, read a part at a time.
bool holds(int folder, const ScratchFile& file) {
    const Descriptor in(openat(folder, file.name.c_str(), O_RDONLY | O_NOFOLLOW));
    struct stat status;
    if (!in.valid() || fstat(in.fd(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<size_t>(status.st_size) != file.bytes.size())
        return false;
    unsigned char part[16384];
    for (size_t done = 0; done < file.bytes.size();) {
        const ssize_t n = read(in.fd(), part, sizeof part);
        if (n <= 0 || static_cast<size_t>(n) > file.bytes.size() - done ||
            std::memcmp(part, file.bytes.data() + done, static_cast<size_t>(n)) != 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Whether a file of that name belongs in the folder (inSub false) or in its subfolder.
bool isScratchFile(const char* name, bool inSub) {
    const size_t prefix = std::strlen(subPrefix);
    for (const ScratchFile& file : scratchFiles())
        if ((file.name.compare(0, prefix, subPrefix) == 0) == inSub &&
            std::strcmp(file.name.c_str() + (inSub ? prefix : 0), name) == 0)
            return true;
    return false;
}

// Removes the entries that are none of the files: those of the folder itself (inSub
// false) or of its subfolder. Removed a batch at a time as removeContents does.
void removeOthers(int folder, bool inSub) {
    for (;;) {
        bool removedAny = false;
        forEachEntry(folder, [&](const char* name, unsigned char type) {
            const bool folderType = isFolder(folder, name, type);
            const bool expected = folderType ? !inSub && std::strcmp(name, subfolder) == 0
                                             : isScratchFile(name, inSub);
            if (expected) return true;
            removedAny |= removeEntry(folder, name, folderType);
            return true;
        });
        if (!removedAny) return;
    }
}

void writeFile(int folder, const ScratchFile& file) {
    const Descriptor out(
        openat(folder, file.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666));
    if (out.valid()) writeWhole(out.fd(), file.bytes.data(), file.bytes.size());
}

void writeInto(int folder) {
    removeContents(folder);
    mkdirat(folder, subfolder, 0777);
    for (const ScratchFile& file : scratchFiles()) writeFile(folder, file);
}

} // namespace

void writeScratchFiles(const std::string& folder) {
    const Descriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.valid()) writeInto(dir.fd());
}

void restoreScratchFiles(const std::string& folder) {
    const Descriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (!dir.valid()) return;
    removeOthers(dir.fd(), false);
    mkdirat(dir.fd(), subfolder, 0777);
    const Descriptor sub(openat(dir.fd(), subfolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    if (sub.valid()) removeOthers(sub.fd(), true);
    // A file that is not as written (a link, another file, other bytes) goes first: the
    // one written again is a file of its own.
    for (const ScratchFile& file : scratchFiles()) {
        if (holds(dir.fd(), file)) continue;
        unlinkat(dir.fd(), file.name.c_str(), 0);
        writeFile(dir.fd(), file);
    }
}
