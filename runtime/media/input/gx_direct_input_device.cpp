#include "gx_direct_input_device.h"

#include "core/gx_runtime.h"
#include "gx_input.h"

void gxDirectInputDevice::pumpMessages() { input_->runtime()->keepRunning(); }
