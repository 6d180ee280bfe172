/*
 * Stores the flag debugFlag reads; it is false until setDebugFlag turns it on.
 */
#include "core/boundary/debug_flag.h"

namespace debug_flag_detail {
bool on = false;
} // namespace debug_flag_detail

void setDebugFlag(bool on) { debug_flag_detail::on = on; }
