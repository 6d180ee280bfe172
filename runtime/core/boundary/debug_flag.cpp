#include "core/boundary/debug_flag.h"

namespace {

bool debugFlagOn = false;

} // namespace

bool debugFlag() { return debugFlagOn; }
void setDebugFlag(bool on) { debugFlagOn = on; }
