#pragma once

// The end of the process when its window system goes away under it: the X server ends (a
// logout, a crash) or another client destroys the engine's window. Xlib's own handlers
// would end the process with exit, before the engine had saved anything.
struct DisplayLossEnd {
    // Standard error gets "caption: text" and a line end.
    const char* caption;
    const char* text;
    // Called before the process ends, or null: saves what must outlive the process. It may
    // be called inside any call of Xlib, so it takes no lock and calls no Xlib function.
    void (*saveBeforeEnd)();
    int exitCode;
};

// While an end is set, a broken connection to any display, and an error that names the
// engine's window as one that no longer exists, end the process so; other errors go to
// the handlers that were there before. Null puts those handlers back.
void endProcessOnDisplayLoss(const DisplayLossEnd* end);

// The engine's window by its X window id, or 0 while it has none.
void noteEngineWindow(unsigned long id);
