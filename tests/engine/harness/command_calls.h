#pragma once

#include "core/boundary/command_arguments.h"
#include "core/strings/runtime_string.h"

#include <functional>
#include <string>
#include <vector>

// The address of a registered routine by the name a program uses: a command by its
// name ("ReadFile"), an internal routine by its symbol ("_ebStrToCStr"). Aborts the
// test binary when nothing is registered under it.
const void* commandAddress(const std::string& name);

// Calls a command or internal routine the way compiled code does (stdcall, arguments
// in signature order). Pass floats as float. Outside runAsProgram only routines that
// raise no runtime error may be called.
template <typename R = void, typename... A> R call(const std::string& name, A... args) {
    using Routine = R(__attribute__((stdcall))*)(A...);
    return reinterpret_cast<Routine>(const_cast<void*>(commandAddress(name)))(args...);
}

// A new runtime string holding the bytes (it belongs to whoever it is passed to). A
// string that a routine returns is read and released with take (command_arguments.h).
RuntimeString* text(const std::string& bytes);

// Runs body as the program of a run, with a recording debugger attached (the debug
// checks then run) or with none, and gives the debugger's events. A runtime error ends
// the run where it is raised: what body made up to there is not destroyed, so bodies
// keep their results in variables outside.
std::vector<std::string> runAsProgram(const std::function<void()>& body, bool withDebugger = true);
