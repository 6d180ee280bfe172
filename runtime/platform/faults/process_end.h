#pragma once

// Ends the process at once from a handler (of a signal, or of a library that would end it
// otherwise): writes "caption: text" and a line end to standard error ("text" alone with
// an empty caption) with nothing but write, calls saveBeforeEnd (unless null), and ends the
// process with _exit(exitCode). The first ending alone does so: a thread that ends it too
// while the first goes on waits for the process to end, and a second ending on the thread
// that ends it (a fault while it saves) ends the process at once with the first one's code.
[[noreturn]] void endProcessFromHandler(const char* caption, const char* text,
                                        void (*saveBeforeEnd)(), int exitCode);
