#pragma once

// Ends the process at once from a handler (of a signal, or of a library that would end it
// otherwise): writes "caption: text" and a line end to standard error ("text" alone with
// an empty caption) with nothing but write, calls saveBeforeEnd (unless null), and ends the
// process with _exit(exitCode). Only the first ending of the process goes on (see
// beginProcessEnd); a second ending on the thread whose ending is under way (a fault while
// it saves) ends the process at once with the first one's code.
[[noreturn]] void endProcessFromHandler(const char* caption, const char* text,
                                        void (*saveBeforeEnd)(), int exitCode);

// Claims the end of the process for the calling thread, from a handler too: true for the
// first ending, which goes on to save and end the process; false where the calling thread's
// own ending is under way (a fault or a signal while it saves). A thread that ends the
// process while another does never returns: it waits for the process to end, so that
// nothing is reported or saved twice, nor side by side.
bool beginProcessEnd();
