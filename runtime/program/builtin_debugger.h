#pragma once

#include "core/boundary/debugger.h"

// The caption of the box that shows a serious message.
constexpr const char* errorBoxCaption = "Error!";

// Used when Runtime::execute is given no debugger: shows serious messages in an
// errorBoxCaption box and ignores everything else.
Debugger* builtInDebugger();
