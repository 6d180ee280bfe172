#pragma once

#include <ext/stdio_filebuf.h>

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

private:
    FileBuffer(int descriptor, std::ios_base::openmode mode)
        : __gnu_cxx::stdio_filebuf<char>(descriptor, mode, size) {}
};
