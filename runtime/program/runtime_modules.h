#pragma once

#include "core/boundary/command_registry.h"

class gxRuntime;

// A runtime module: registers its signatures, is created before the program runs and
// torn down after it ends.
struct RuntimeModule {
    const char* name;
    bool (*create)();
    bool (*destroy)();
    void (*registrar)(RegisterSymbol callback);
    const char* createFailure; // reported as "Startup Error: " + this text
};

constexpr int runtimeModuleCount = 13;

// The master registrar: the core registrations, then every module's, in module order.
void registerAllCommands(RegisterSymbol callback);

// The modules in creation order; teardown runs in exactly the reverse order. Mutable so
// that tests can stand in for a module's steps.
RuntimeModule* runtimeModules();

// The creation step shared by modules that need none.
bool returnTrue();

// Creates every module in order; on a failure reports it, tears down the modules
// already created (in reverse) and returns false.
bool createRuntimeModules();
void destroyRuntimeModules();

// Runs a linked program between module creation and teardown; the text of the
// runtime error that ended it, or null.
const char* runProgram(gxRuntime* runtime, void (*entry)(), bool debug);

void reportStartupError(const char* text);
