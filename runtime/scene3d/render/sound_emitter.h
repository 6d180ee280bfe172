#pragma once

#include "scene3d/entities/emittable_sound.h"

class gxChannel;
class gxSound;

// A sound of the audio object as an emitting object plays it.
class SoundEmitter : public EmittableSound {
public:
    explicit SoundEmitter(gxSound* sound) : sound_(sound) {}

    // The channel's stand-in lives as long as the process: the audio object keeps its
    // channel objects (and so their addresses) for its whole life, reusing them.
    EmittedChannel* play3d(const Vector& position, const Vector& velocity) override;

    // The audio channel behind a stand-in that play3d gave; null for null.
    static gxChannel* channelOf(EmittedChannel* emitted);

private:
    gxSound* sound_;
};
