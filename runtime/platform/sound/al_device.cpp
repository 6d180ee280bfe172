#include "platform/sound/al_device.h"

#include "platform/system/environment.h"

#include <AL/alext.h>
#include <alsa/asoundlib.h>

namespace {

void ignoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

ALCdevice* openAlDevice(bool loopback) {
    setEnvironmentVariableWhereUnset("ALSOFT_LOGLEVEL", "0");
    // OpenAL Soft loads the same ALSA library, whose own handler writes each failed step
    // of finding a device to standard error.
    snd_lib_error_set_handler(ignoreSoundLibraryError);
    if (!loopback) return alcOpenDevice(nullptr);
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open ? open(nullptr) : nullptr;
}
