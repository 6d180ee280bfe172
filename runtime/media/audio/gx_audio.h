#pragma once

// The audio object over the sound kit.
class gxAudio {
public:
    // Sound goes on through a suspension: pausing and resuming do nothing.
    void pause() {}
    void resume() {}
};
