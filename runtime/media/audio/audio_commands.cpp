/*
 * Turns the program's sound and channel commands into calls on the audio object gx_audio. Integer
 * handles become sound and channel objects, and new sounds and channels go back out as handles.
 * Without an audio object, sound commands do nothing and commands that load or play return 0,
 * while channel commands act on any nonzero handle. audio_create and audio_destroy open and close
 * the object on the current runtime.
 */
#include "media/audio/audio_module.h"

#include "media/audio/gx_audio.h"
#include "media/audio/gx_channel.h"
#include "media/audio/gx_sound.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "media/window/gx_runtime.h"

// Null before audio_create and after audio_destroy.
gxAudio* gx_audio = nullptr;

namespace {

// A sound argument: null for 0 and without an audio object. With the debug flag set,
// another handle must be a sound of the audio object.
gxSound* sound(int handle) {
    // Handle 0 and missing audio both give null, so the sound commands skip their call.
    if (!gx_audio || !handle) return nullptr;
    gxSound* sound = objectOfHandle<gxSound>(handle);
    // The check that the sound belongs to the audio object runs only when the debug flag is set.
    if (debugFlag() && !gx_audio->verifySound(sound)) raiseRuntimeError("Sound does not exist");
    return sound;
}

// Channel handles are trusted: only the audio object hands them out.
gxChannel* channel(int handle) { return objectOfHandle<gxChannel>(handle); }

int loadSound(RuntimeString* fileName, bool threeD) {
    const std::string name = take(fileName);
    return gx_audio ? handleOf(gx_audio->loadSound(name, threeD)) : 0;
}

int LoadSound(RuntimeString* fileName) { return loadSound(fileName, false); }
int Load3DSound(RuntimeString* fileName) { return loadSound(fileName, true); }

void FreeSound(int handle) {
    if (gxSound* s = sound(handle)) gx_audio->freeSound(s);
}

void LoopSound(int handle) {
    if (gxSound* s = sound(handle)) s->setLoop(true);
}

void SoundPitch(int handle, int pitch) {
    if (gxSound* s = sound(handle)) s->setPitch(pitch);
}

void SoundVolume(int handle, float volume) {
    if (gxSound* s = sound(handle)) s->setVolume(volume);
}

void SoundPan(int handle, float pan) {
    if (gxSound* s = sound(handle)) s->setPan(pan);
}

int PlaySound(int handle) {
    gxSound* s = sound(handle);
    // The channel that play gives back is returned to the program as a handle; the result is 0
    // when there is no sound.
    return s ? handleOf(s->play()) : 0;
}

int PlayMusic(RuntimeString* fileName) {
    const std::string name = take(fileName);
    return gx_audio ? handleOf(gx_audio->playMusic(name)) : 0;
}

int PlayCDTrack(int track, int mode) {
    return gx_audio ? handleOf(gx_audio->playCDTrack(track, mode)) : 0;
}

void StopChannel(int handle) {
    // Channel commands do not consult gx_audio, and a nonzero handle is taken as a live channel.
    if (handle) channel(handle)->stop();
}

void PauseChannel(int handle) {
    if (handle) channel(handle)->setPaused(true);
}

void ResumeChannel(int handle) {
    if (handle) channel(handle)->setPaused(false);
}

void ChannelPitch(int handle, int pitch) {
    if (handle) channel(handle)->setPitch(pitch);
}

void ChannelVolume(int handle, float volume) {
    if (handle) channel(handle)->setVolume(volume);
}

void ChannelPan(int handle, float pan) {
    if (handle) channel(handle)->setPan(pan);
}

// Handle 0 reads as not playing.
int ChannelPlaying(int handle) { return handle && channel(handle)->isPlaying() ? 1 : 0; }

// The markers follow each routine's types: % for int, # for float and $ for string. A marker
// before the name gives the result type, and "=v" gives a default for a trailing argument.
const Command audioCommands[] = {
    {"%LoadSound$filename", routine<LoadSound>},
    {"FreeSound%sound", routine<FreeSound>},
    {"LoopSound%sound", routine<LoopSound>},
    {"SoundPitch%sound%pitch", routine<SoundPitch>},
    {"SoundVolume%sound#volume", routine<SoundVolume>},
    {"SoundPan%sound#pan", routine<SoundPan>},
    {"%PlaySound%sound", routine<PlaySound>},
    {"%PlayMusic$midifile", routine<PlayMusic>},
    {"%PlayCDTrack%track%mode=1", routine<PlayCDTrack>},
    {"StopChannel%channel", routine<StopChannel>},
    {"PauseChannel%channel", routine<PauseChannel>},
    {"ResumeChannel%channel", routine<ResumeChannel>},
    {"ChannelPitch%channel%pitch", routine<ChannelPitch>},
    {"ChannelVolume%channel#volume", routine<ChannelVolume>},
    {"ChannelPan%channel#pan", routine<ChannelPan>},
    {"%ChannelPlaying%channel", routine<ChannelPlaying>},
    {"%Load3DSound$filename", routine<Load3DSound>},
};

} // namespace

bool audio_create() {
    // Creation reports success even if openAudio gives null, and the commands then run silent.
    gx_audio = gxRuntime::current()->openAudio(0);
    return true;
}

bool audio_destroy() {
    if (gx_audio) gxRuntime::current()->closeAudio(gx_audio);
    // The pointer is reset even when nothing was open, so later commands see no audio.
    gx_audio = nullptr;
    return true;
}

void audio_register(RegisterSymbol callback) { registerCommands(callback, audioCommands); }
