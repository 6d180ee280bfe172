#pragma once

#include "core/files/stream.h"

class FileBuffer;

// A stream over one open disk file; it owns the file's buffer. File streams are made,
// used and closed on the thread that runs the program.
class FileStream final : public Stream {
public:
    explicit FileStream(FileBuffer* buffer);
    // Flushes and closes the file, then leaves the stream registry.
    ~FileStream() override;

    int read(char* buffer, int count) override;
    int write(const char* buffer, int count) override;
    // What the read-ahead holds; never the bytes of the file beyond it.
    int avail() override;
    // 1 at the end of the file, and always for a file that is not open for reading.
    int eof() override;
    long long bytesRemaining() override;

    // The current byte position, or -1.
    int position();
    // Moves to pos counted from the start (past the end is allowed); the new position,
    // or -1 when the move fails.
    int seek(int pos);

private:
    friend void writeOutOpenFileStreams() noexcept;

    FileBuffer* buffer_;
    // The list of open file streams, oldest first.
    FileStream* next_ = nullptr;
    FileStream* previous_ = nullptr;
};

// The open file stream opened first, or null when none is open.
FileStream* oldestOpenFileStream();

// Writes out what every open file stream holds in its buffer and has not written to its
// file, oldest first as a closing of them all goes, with nothing but write(2), and leaves
// the streams of no further use: for the fault handler that ends the process, on the
// program's thread, wherever that thread was stopped (opening or closing a stream
// included).
void writeOutOpenFileStreams() noexcept;
