#pragma once

#include <ext/stdio_filebuf.h>

#include <csignal>
#include <string>

enum class FileOpenMode {
    Read,   // an existing file, for reading
    Write,  // a new or emptied file, for writing
    Update, // an existing file, for reading and writing; never creates one
};

// A buffered binary file of the standard library, opened on a file descriptor so that
// only regular files are ever opened (a folder, a pipe or a device is refused before a
// byte moves; opening a pipe does not wait for its other end). Offsets are 64-bit.
class FileBuffer : public __gnu_cxx::stdio_filebuf<char> {
public:
    // The read-ahead: what ReadAvail of a file reports.
    static constexpr size_t size = 8192;

    // Null when the file cannot be opened in that mode or is not a regular file.
    static FileBuffer* open(const std::string& hostPath, FileOpenMode mode);

    // Bytes read ahead from the file and not yet taken.
    int heldForReading() const { return static_cast<int>(egptr() - gptr()); }

    // Bytes between the current position and the end of the file.
    long long bytesRemaining();

    // Writes what was written to the buffer and has not reached the file yet, with nothing
    // but write(2): no lock, no allocation. For a fault handler that is about to end the
    // process, on the thread that uses the buffer, wherever that thread was stopped; the
    // buffer is of no further use. Writes nothing while the thread was stopped handing the
    // buffer to the file: some of its bytes may be there already.
    void writeOutPending() noexcept;

protected:
    // Every byte reaches the file through overflow, which marks the handing over.
    int_type overflow(int_type c) override;
    // Through the buffer, a buffer-full at a time: the standard file buffer's own writes a
    // long block straight to the file together with the buffer's bytes, outside overflow.
    std::streamsize xsputn(const char_type* s, std::streamsize n) override;

private:
    FileBuffer(int descriptor, std::ios_base::openmode mode)
        : __gnu_cxx::stdio_filebuf<char>(descriptor, mode, size), descriptor_(descriptor) {}

    int descriptor_;
    volatile std::sig_atomic_t handingOver_ = 0;
};
