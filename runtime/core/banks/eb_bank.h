#pragma once

// A resizable block of memory that a program addresses by byte offset. The capacity is
// always a multiple of 16 and at least the size; bytes beyond the size are never read
// through the commands, and every byte a bank gains by growing reads 0. In the sanitized
// engine the capacity is the size, in a guarded block (platform/memory/guarded_blocks.h):
// a byte past the size faults.
class ebBank {
public:
    // A bank of size bytes (a negative size counts as 0), all zero.
    explicit ebBank(int size);
    virtual ~ebBank();

    ebBank(const ebBank&) = delete;
    ebBank& operator=(const ebBank&) = delete;

    // Grows by at least half the capacity when the block must move, so that repeated
    // small steps do not copy the bank each time; shrinking never moves it. (A guarded
    // block moves at every change of size, to keep its guard after the last byte.)
    void resize(int newSize);

    char* data;
    int size;
    int capacity;
};
