#pragma once

// True exactly when the run was given a debugger by its caller; the handle, index and
// mode checks of the command modules run only then.
bool debugFlag();
void setDebugFlag(bool on);
