#pragma once

#include "runtime_interface.h"

// Used when Runtime::execute is given no debugger: shows serious messages in an
// "Error!" box and ignores everything else.
Debugger* builtInDebugger();
