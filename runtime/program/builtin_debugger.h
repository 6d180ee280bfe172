#pragma once

#include "program/runtime.h"

// Used when Runtime::execute is given no debugger: shows serious messages in an
// "Error!" box and ignores everything else.
Debugger* builtInDebugger();
