#pragma once

#include "core/boundary/boundary.h"

#include <cstddef>
#include <string>

// The language's string value. A string passed to a command or internal routine
// belongs to the callee, which releases it (delete) or returns it as its result; a
// returned string belongs to the caller.
//
// Programs make and drop strings at a high rate, so the objects live in cells of a
// pool that is refilled 512 at a time and never gives memory back to the heap. Each
// cell is the value followed by the links that chain it into the pool's free or used
// ring. The links sit in the cell, outside the object, because the cell is linked
// before the constructor runs and after the destructor has run.
class RuntimeString final : public std::string {
public:
    RuntimeString();
    explicit RuntimeString(const char* text);
    explicit RuntimeString(std::string text);
    RuntimeString(const RuntimeString& other);
    ~RuntimeString();

    // Assignment changes the text, never the number of strings.
    RuntimeString& operator=(const RuntimeString& other);
    RuntimeString& operator=(const std::string& text);

    static void* operator new(std::size_t size);
    static void operator delete(void* cell) noexcept;
};

template <> struct BoundaryType<RuntimeString*> { static constexpr char code = 's'; };

// Strings constructed minus strings destroyed since the last reset.
int activeStringCount();

// The start of a run: the used ring starts empty (any string still on it is detached
// from the ring, so that releasing it later cannot disturb the new run's strings) and
// the count starts at 0. Free cells stay free for reuse.
void resetStringPool();

// The end of a run: releases every string still on the used ring.
void releaseUsedStrings();
