#pragma once

class gxAudio;
class gxChannel;
class SoundSample;

// A loaded sound. Its pitch, volume and pan reach only the channels started after a
// change: they are written into the kit sample's defaults at the next play, once.
class gxSound {
public:
    // Takes the sample; starts from its defaults.
    gxSound(gxAudio* audio, SoundSample* sample);
    // Frees the sample, which stops its channels.
    ~gxSound();
    gxSound(const gxSound&) = delete;
    gxSound& operator=(const gxSound&) = delete;

    // Null when the kit refuses (every channel busy).
    gxChannel* play();
    // Position and velocity, 3 floats each, in the scene's coordinates.
    gxChannel* play3d(const float* position, const float* velocity);
    void setLoop(bool loop);
    // In Hz.
    void setPitch(int pitch);
    // 0 silent to 1 full.
    void setVolume(float volume);
    // -1 left to 1 right.
    void setPan(float pan);

private:
    void applyDefaults();

    gxAudio* const audio_;
    bool applied_ = true; // the sample's defaults equal the fields below
    int frequency_;
    int volume_;
    int pan_;
    int priority_;
    SoundSample* const sample_;
};
