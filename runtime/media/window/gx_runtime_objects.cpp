/*
 * Opens and closes the audio and input objects and keeps the set of live timers. Each open refuses
 * while its object exists, and each close acts only on the object it handed out. timers_ lets
 * freeTimer and timerExists tell live timers from any other pointer, and lets the destructor
 * delete the timers that remain.
 */
#include "media/window/gx_runtime.h"

#include "media/audio/gx_audio.h"
#include "media/input/gx_input.h"
#include "media/window/gx_timer.h"
#include "platform/sound/sound_output.h"

namespace {

constexpr int audioRate = 44100;
constexpr int audioChannels = 1024;

} // namespace

// Without a sound device the program runs silent.
gxAudio* gxRuntime::openAudio(int) {
    // A failed sound output yields null and leaves audio_ unset, so a later open can try again.
    if (audio_ || !openSoundOutput(audioRate, audioChannels)) return nullptr;
    audio_ = new gxAudio(this);
    return audio_;
}

void gxRuntime::closeAudio(gxAudio* audio) {
    if (!audio || audio != audio_) return;
    delete audio_;
    audio_ = nullptr;
}

gxInput* gxRuntime::openInput(int) {
    if (input_) return nullptr;
    input_ = new gxInput(this);
    // Input opened during full screen acquires the device at once; a failed acquire turns
    // DirectInput off.
    if (graphicsMode_ == fullScreenMode && useDirectInput_) useDirectInput_ = input_->acquire();
    input_->reset();
    return input_;
}

void gxRuntime::closeInput(gxInput* input) {
    if (!input || input != input_) return;
    // Only input acquired for full screen is unacquired before deletion.
    if (graphicsMode_ == fullScreenMode && useDirectInput_) input_->unacquire();
    input_->reset();
    delete input_;
    input_ = nullptr;
}

gxTimer* gxRuntime::createTimer(int hertz) {
    gxTimer* timer = new gxTimer(hertz);
    timers_.insert(timer);
    return timer;
}

void gxRuntime::freeTimer(gxTimer* timer) {
    // erase returns 0 for an unknown or already-freed timer, so a second free deletes nothing.
    if (!timers_.erase(timer)) return;
    delete timer;
}

bool gxRuntime::timerExists(gxTimer* timer) const { return timers_.count(timer) != 0; }
