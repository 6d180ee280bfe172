#include "platform/files/file_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ModeFlags {
    int open;
    std::ios_base::openmode stream;
};

ModeFlags flagsOf(FileOpenMode mode) {
    switch (mode) {
    case FileOpenMode::Read: return {O_RDONLY, std::ios_base::in | std::ios_base::binary};
    case FileOpenMode::Write:
        return {O_WRONLY | O_CREAT | O_TRUNC, std::ios_base::out | std::ios_base::binary};
    default: return {O_RDWR, std::ios_base::in | std::ios_base::out | std::ios_base::binary};
    }
}

// Opens without waiting (a pipe would block until its other end opens) and keeps the
// descriptor only when it names a regular file.
int openRegularFile(const std::string& hostPath, int flags) {
    const int descriptor =
        ::open(hostPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) return -1;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

} // namespace

FileBuffer* FileBuffer::open(const std::string& hostPath, FileOpenMode mode) {
    const ModeFlags flags = flagsOf(mode);
    const int descriptor = openRegularFile(hostPath, flags.open);
    if (descriptor < 0) return nullptr;
    auto* buffer = new FileBuffer(descriptor, flags.stream);
    if (!buffer->is_open()) {
        delete buffer;
        ::close(descriptor);
        return nullptr;
    }
    return buffer;
}

long long FileBuffer::bytesRemaining() {
    struct stat info;
    const std::streamoff position = pubseekoff(0, std::ios_base::cur);
    if (position < 0 || fstat(fd(), &info) != 0) return -1;
    return info.st_size > position ? info.st_size - position : 0;
}

FileBuffer::int_type FileBuffer::overflow(int_type c) {
    handingOver_ = 1;
    const int_type result = stdio_filebuf<char>::overflow(c);
    handingOver_ = 0;
    return result;
}

std::streamsize FileBuffer::xsputn(const char_type* s, std::streamsize n) {
    return std::streambuf::xsputn(s, n);
}

// Outside overflow the bytes from pbase to pptr are exactly those written since the last
// handing over, and the descriptor's offset is where the first of them belongs: the
// buffer is moved to the file, and the offset kept, before a seek or a read moves it.
void FileBuffer::writeOutPending() noexcept {
    if (handingOver_) return;
    const char* from = pbase();
    const char* end = pptr();
    while (from && from < end) {
        const ssize_t wrote = ::write(descriptor_, from, static_cast<size_t>(end - from));
        if (wrote <= 0) return;
        from += wrote;
    }
}
