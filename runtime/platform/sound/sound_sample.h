#pragma once

#include <string>

// A sound decoded whole into the output's memory (WAV, OGG, FLAC, MP3 and whatever else
// the decoder reads). A 2D sample plays beside the listener, panned; a 3D sample is mixed
// to mono and placed in the scene.
class SoundSample {
public:
    // What each play starts with: frequency in Hz, volume 0 to 255, pan 0 left, 128
    // middle, 255 right, priority 0 to 255.
    struct Defaults {
        int frequency = 0;
        int volume = 255;
        int pan = 128;
        int priority = 128;
    };

    // Null when the output is closed, the file is not a regular file or it does not
    // decode: unknown, corrupt or cut short.
    static SoundSample* load(const std::string& hostPath, bool threeD);
    // Stops every channel that plays it.
    ~SoundSample();
    SoundSample(const SoundSample&) = delete;
    SoundSample& operator=(const SoundSample&) = delete;

    const Defaults& defaults() const { return defaults_; }
    void setDefaults(const Defaults& defaults) { defaults_ = defaults; }
    // Later plays loop (or not).
    void setLooping(bool looping) { looping_ = looping; }

    bool looping() const { return looping_; }
    bool threeD() const { return threeD_; }
    bool stereo() const { return stereo_; }
    int rate() const { return rate_; }
    unsigned buffer() const { return buffer_; }

private:
    SoundSample(unsigned buffer, int rate, bool stereo, bool threeD);

    const unsigned buffer_;
    const int rate_;
    const bool stereo_;
    const bool threeD_;
    bool looping_ = false;
    Defaults defaults_;
};
