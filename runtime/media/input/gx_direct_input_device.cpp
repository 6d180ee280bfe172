/*
 * Pumps the window's messages through the runtime so that waiting events reach the devices.
 */
#include "media/input/gx_direct_input_device.h"

#include "media/input/gx_input.h"
#include "media/window/gx_runtime.h"

void gxDirectInputDevice::pumpMessages() { input_->runtime()->keepRunning(); }
