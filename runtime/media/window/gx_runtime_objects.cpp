#include "media/window/gx_runtime.h"

#include "media/audio/gx_audio.h"
#include "media/input/gx_input.h"
#include "media/window/gx_timer.h"

// There is no sound kit to start: the program runs silent.
gxAudio* gxRuntime::openAudio(int) { return nullptr; }

void gxRuntime::closeAudio(gxAudio* audio) {
    if (!audio || audio != audio_) return;
    delete audio_;
    audio_ = nullptr;
}

gxInput* gxRuntime::openInput(int) {
    if (input_) return nullptr;
    input_ = new gxInput;
    if (graphicsMode_ == fullScreenMode && useDirectInput_) useDirectInput_ = input_->acquire();
    input_->reset();
    return input_;
}

void gxRuntime::closeInput(gxInput* input) {
    if (!input || input != input_) return;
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
    if (!timers_.erase(timer)) return;
    delete timer;
}

bool gxRuntime::timerExists(gxTimer* timer) const { return timers_.count(timer) != 0; }
