#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// Work that may end its process (a sanitizer report, an abort, a fault, a hang) runs in a
// child process; the parent reads what it says, one line at a time, and how it ended.
// A child may say millions of lines in a long campaign: only the ones a failure is told
// by are kept.
struct ChildOutcome {
    std::string lastLine;  // what it said last (a hang's report)
    std::string lastFault; // its last "fault ..." line
    int status = 0;        // as waitpid gives it
    bool hung = false;     // said nothing for too long and was killed
    bool started = false;  // said its first line: it had begun its work
    std::string errors;    // what it wrote to standard error
};

// The work writes lines to the file descriptor it is given. onLine sees each line as it
// comes. A child silent for quietSeconds is killed.
ChildOutcome runChild(const std::function<void(int fd)>& work, int quietSeconds,
                      const std::function<void(const std::string&)>& onLine);

// The parts of runChild, for children forked elsewhere. In the child: standard error to
// errorsFd, standard output to nothing, faults reported, and its first line said. In the
// parent: its lines read from linesFd (closed when they end) as runChild reads them, the
// child killed by its pid when silent for too long, then its status from reap and what
// it wrote to the file at errorsPath (removed). A child that says sayExiting's line has
// ended with status 0: reap is not called, and the child is left to whoever forked it to
// reap, so that the parent goes on while the child's exit frees its memory.
void enterChild(int linesFd, int errorsFd);
// The child's last line, said as nothing is left but _exit(0).
void sayExiting(int linesFd);
ChildOutcome watchChild(pid_t pid, int linesFd, const std::string& errorsPath, int quietSeconds,
                        const std::function<void(const std::string&)>& onLine,
                        const std::function<int()>& reap);

// Writes one line to the descriptor.
void sayLine(int fd, const std::string& line);

// What went wrong, as a short key that names the kind and place of the fault, so that a
// shrunk sequence can be told to fail the same way; empty when the child ended well.
std::string failureOf(const ChildOutcome& outcome);
