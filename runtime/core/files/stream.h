#pragma once

// A byte stream that a running program reads or writes: files and sockets alike. Every
// stream is in one registry from its construction to its destruction; a handle names a
// stream exactly while its object is registered. The first five virtual slots are part
// of the interface (destructor, read, write, avail, eof): never reorder them.
class Stream {
public:
    Stream();
    virtual ~Stream();

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Moves up to count bytes into buffer; the number delivered (0 at the end or on
    // failure).
    virtual int read(char* buffer, int count) = 0;
    // Writes up to count bytes; the number accepted.
    virtual int write(const char* buffer, int count) = 0;
    // Bytes that can be read now without waiting.
    virtual int avail() = 0;
    // 0 while more data may come; non-zero at the end (1) or after a failure (-1).
    virtual int eof() = 0;

    // How many bytes the stream can still deliver, or -1 when it cannot know (a peer
    // may send more).
    virtual long long bytesRemaining() { return -1; }
};

bool isStream(const void* handle);

// Raises "Stream does not exist" unless the handle is a registered stream.
void checkStream(const void* handle);
