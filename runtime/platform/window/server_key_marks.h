#pragma once

union SDL_Event;

// SDL makes a key event of its own (a copy) of an X server's key event while it handles
// that event, right after passing the X event on, but not of every one: of none for a key
// that it has no scancode for, nor of a release that finds nothing down. A press that an X
// input method takes reaches SDL's key events alone, with no X event passed on before it.
// So that such a press is never taken for the copy of the X key event before it, this
// watch of SDL's events follows each X key event that SDL passes on with a mark: an X event
// of no meaning, put back at the head of the X queue while SDL handles the key event, which
// SDL passes on next, after the copy where there is one. The server's notice of the keys
// held gets a mark too: handling it, SDL may report modifiers held as pressed, and the
// mark ends what it reports so. Watches run on the thread that pushes the event, and SDL
// pushes X events on the thread that pumps them.
int markServerKeyEventEnd(void* unused, SDL_Event* event);
