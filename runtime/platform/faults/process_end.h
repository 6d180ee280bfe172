#pragma once

// Ends the process at once from a handler (of a signal, or of a library that would end it
// otherwise): writes "caption: text" and a line end to standard error ("text" alone with
// an empty caption) with nothing but write, calls saveBeforeEnd (unless null), and ends the
// process with _exit(exitCode).
[[noreturn]] void endProcessFromHandler(const char* caption, const char* text,
                                        void (*saveBeforeEnd)(), int exitCode);
