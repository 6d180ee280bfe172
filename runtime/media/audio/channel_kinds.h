#pragma once

#include "media/audio/gx_channel.h"

class MusicSong;
class SoundStream;

// A sound sample's play on a kit channel; the audio object binds it to one play after
// another.
class gxSoundChannel final : public gxChannel {
public:
    void bind(int kitChannel) { kitChannel_ = kitChannel; }

    void stop() override;
    void setPaused(bool paused) override;
    void setPitch(int pitch) override;
    void setVolume(float volume) override;
    void setPan(float pan) override;
    void set3d(const float* position, const float* velocity) override;
    bool isPlaying() override;

private:
    int kitChannel_ = -1;
};

// A stream and the kit channel it plays on; closes the stream when deleted.
class gxStreamChannel final : public gxRestartableChannel {
public:
    explicit gxStreamChannel(SoundStream* stream) : stream_(stream) {}
    ~gxStreamChannel() override;

    void stop() override;
    void setPaused(bool paused) override;
    void setPitch(int pitch) override;
    void setVolume(float volume) override;
    void setPan(float pan) override;
    void set3d(const float*, const float*) override {}
    bool isPlaying() override;
    // Plays the stream again on a free kit channel.
    void restart() override;

private:
    SoundStream* const stream_;
    int kitChannel_ = -1;
};

// A music song (module or MIDI); frees the song when deleted.
class gxMusicChannel final : public gxRestartableChannel {
public:
    explicit gxMusicChannel(MusicSong* song) : song_(song) {}
    ~gxMusicChannel() override;

    void stop() override;
    void setPaused(bool paused) override;
    void setPitch(int) override {}
    void setVolume(float volume) override;
    void setPan(float) override {}
    void set3d(const float*, const float*) override {}
    bool isPlaying() override;
    void restart() override;

private:
    MusicSong* const song_;
};

// CD audio on the first drive. It counts as playing whether a disc plays or not.
class gxCDChannel final : public gxChannel {
public:
    void stop() override;
    void setPaused(bool paused) override;
    void setPitch(int) override {}
    void setVolume(float volume) override;
    void setPan(float) override {}
    void set3d(const float*, const float*) override {}
    bool isPlaying() override { return true; }
};
