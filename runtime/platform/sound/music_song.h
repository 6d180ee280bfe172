#pragma once

#include <memory>
#include <string>

class StreamingPlayback;

// A song that is synthesised while it plays: a tracker module (MOD, S3M, XM, IT and the
// other formats of the module player) or a MIDI file, which needs an installed
// soundfont. It plays once, in stereo, at full volume unless told otherwise.
class MusicSong {
public:
    // Null when the output is closed, the file is not a regular file, it is neither a
    // module nor MIDI, or it is MIDI and no soundfont is installed.
    static MusicSong* load(const std::string& hostPath);
    ~MusicSong();
    MusicSong(const MusicSong&) = delete;
    MusicSong& operator=(const MusicSong&) = delete;

    // Plays from the start, whether it was playing or not.
    void play();
    void stop();
    void setPaused(bool paused);
    // 0 silent to 255 full, for this and later plays.
    void setMasterVolume(int volume);
    // True once it has played to its end or was stopped, and before its first play.
    bool finished() const;

private:
    explicit MusicSong(std::unique_ptr<StreamingPlayback> playback);

    std::unique_ptr<StreamingPlayback> playback_;
    int channel_ = -1;
    int volume_ = 255;
};
