#pragma once

namespace debug_flag_detail {
extern bool on;
} // namespace debug_flag_detail

// True exactly when the run was given a debugger by its caller; the handle, index and
// mode checks of the command modules run only then. Commands ask on every call, so the
// question is a single load.
inline bool debugFlag() { return debug_flag_detail::on; }
void setDebugFlag(bool on);
