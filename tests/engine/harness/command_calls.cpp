/*
 * Lets tests call runtime routines by command name and run code as a program. commandAddress turns
 * a name into its link name and looks it up, aborting when nothing is registered under it.
 * runAsProgram hands a std::function to execute through a file-level pointer, read by a plain
 * callback, and returns what the recording debugger logged.
 */
#include "command_calls.h"

#include "program/runtime.h"
#include "program_runner.h"
#include "recording_debugger.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

const std::function<void()>* programBody = nullptr;

void runProgramBody() { (*programBody)(); }

std::string linkNameOf(const std::string& name) {
    // A name that starts with an underscore gets one more; any other name becomes _f plus its
    // lowercase form, so Sin becomes _fsin.
    if (name[0] == '_') return "_" + name;
    std::string link = "_f";
    for (char c : name) link += char(std::tolower(static_cast<unsigned char>(c)));
    return link;
}

} // namespace

const void* commandAddress(const std::string& name) {
    const void* address = routineAddress(linkNameOf(name));
    if (!address) {
        std::fprintf(stderr, "nothing is registered as %s\n", name.c_str());
        std::abort();
    }
    return address;
}

RuntimeString* text(const std::string& bytes) { return new RuntimeString(bytes); }

std::vector<std::string> runAsProgram(const std::function<void()>& body, bool withDebugger) {
    RecordingDebugger debugger;
    // Set only for the execute call and cleared after it.
    programBody = &body;
    Runtime* runtime = runtimeGetRuntime();
    runtime->startup(nullptr);
    // Without a debugger the recorder is never passed to the run, so it records nothing from it.
    runtime->execute(runProgramBody, "", withDebugger ? &debugger : nullptr);
    programBody = nullptr;
    return debugger.events;
}
