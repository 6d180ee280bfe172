#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

class gxCDChannel;
class gxChannel;
class gxRestartableChannel;
class gxRuntime;
class gxSound;
class gxSoundChannel;
class SoundSample;

// The audio object over the sound kit, whose output is open while it lives. It owns the
// sounds it loaded and every channel object it made; channel objects of sounds are
// recycled through a ring, so that starting a sound allocates nothing once the ring has
// an idle object for it.
class gxAudio {
public:
    explicit gxAudio(gxRuntime* runtime);
    // Deletes every channel object (the newest first), frees every sound (the lowest
    // address first) and closes the kit's output.
    ~gxAudio();
    gxAudio(const gxAudio&) = delete;
    gxAudio& operator=(const gxAudio&) = delete;

    // The program's file name; null when it does not load.
    gxSound* loadSound(const std::string& name, bool threeD);
    // The sound when this object made it and has not freed it, else null.
    gxSound* verifySound(gxSound* sound) const;
    // Unknown sounds are ignored.
    void freeSound(gxSound* sound);

    // Null when the kit refuses to play.
    gxChannel* playSample(const SoundSample& sample);
    // Position and velocity, 3 floats each, in the scene's coordinates.
    gxChannel* play3dSample(const SoundSample& sample, const float* position,
                            const float* velocity);
    // The ring's channel object that now stands for the kit channel: the next idle one
    // from where the last search stopped; the ring doubles when every object plays.
    gxChannel* allocSoundChannel(int kitChannel);

    // A stream (names holding ".raw", ".wav", ".mp2", ".mp3", ".ogg", ".wma" or ".asf",
    // exactly so) or a music song (anything else); the same name again restarts the
    // channel made for it. Null when it does not open.
    gxChannel* playMusic(const std::string& name);
    // The one CD channel: mode 2 loops the track, 3 plays on through the disc, any other
    // plays the track once.
    gxChannel* playCDTrack(int track, int mode);

    static void set3dOptions(float rolloff, float doppler, float distance);
    // Vectors of 3 floats in the scene's coordinates.
    static void set3dListener(const float* position, const float* velocity, const float* forward,
                              const float* up);

    // Sound goes on through a suspension: pausing and resuming do nothing.
    void pause() {}
    void resume() {}

private:
    gxRestartableChannel* openMusic(const std::string& name);

    gxRuntime* const runtime_;
    std::vector<gxSoundChannel*> ring_; // null slots are still empty
    size_t nextSlot_ = 0;
    std::vector<gxChannel*> channels_; // every channel object made, in order
    gxCDChannel* const cdChannel_;
    std::set<gxSound*> sounds_;
    std::map<std::string, gxRestartableChannel*> musicCache_;
};
