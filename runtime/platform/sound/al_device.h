#pragma once

#include <AL/alc.h>

// Opens the system's default OpenAL output, or a loopback output that renders only when
// asked (for tests). OpenAL Soft's own log stays quiet unless ALSOFT_LOGLEVEL asks for it:
// a machine without a sound device is normal for the engine, not worth a message, and so
// the ALSA library that OpenAL Soft drives says nothing either.
ALCdevice* openAlDevice(bool loopback);
