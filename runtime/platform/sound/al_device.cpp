#include "platform/sound/al_device.h"

#include <AL/alext.h>

#include <cstdlib>

ALCdevice* openAlDevice(bool loopback) {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!loopback) return alcOpenDevice(nullptr);
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open ? open(nullptr) : nullptr;
}
