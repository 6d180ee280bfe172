#pragma once

#include "core/boundary/command_registry.h"

// What the multiplay module needs of the runtime window object, which lives above it:
// the start dialog pumps the window's messages around its own loop and asks for the
// program to be resumed after it.
struct MultiplayWindowHooks {
    bool (*pump)();       // pumps once; the result is not used here
    void (*requestRun)(); // posts the resume request
};

// Starts a run with no game, no players and 1024-byte message buffers; always succeeds.
bool multiplay_create(MultiplayWindowHooks hooks);
// Leaves any game and forgets every player.
bool multiplay_destroy();
void multiplay_register(RegisterSymbol callback);
