#pragma once

// Starts SDL's video subsystem for the window (SDL_InitSubSystem); false when it cannot.
// SDL opens the X input method as it starts, and the input method filters key events: it
// takes the press of a dead key and of the key after it to compose them, and SDL then
// passes neither X event on. The engine reads keys from the X events and makes characters
// itself, dead keys and Compose sequences too (see KeyComposer, which reads the user's
// compose table once this has returned), so the input method is opened so that it takes
// nothing: no input method server, whatever XMODIFIERS names, and no compose sequences.
// The environment is the caller's again when this returns, for the programs that the
// engine starts and for the engine's own compose table. SDL is kept off SIGINT and
// SIGTERM: as its events start it would take them in a handler of its own over their
// default action, to make a quit event of them that nothing reads, and a signal would be
// lost. The engine takes them itself (platform/faults/termination_signals.h); until it
// does, they keep the action the process started with.
bool startVideo();
