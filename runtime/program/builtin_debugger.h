#pragma once

#include "core/boundary/debugger.h"

// Used when Runtime::execute is given no debugger: shows serious messages in an
// "Error!" box and ignores everything else.
Debugger* builtInDebugger();
