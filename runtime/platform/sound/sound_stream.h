#pragma once

#include <memory>
#include <string>

class PcmFeed;
class StreamingPlayback;

// A sound decoded while it plays, fed to a channel by its feeding steps: from a file or
// from an http or https address, which is read on a thread of its own. What a file names
// (a playlist, say) is read only from files, what an address names only from the web.
class SoundStream {
public:
    // Null when the output is closed or the source cannot be opened or holds no sound.
    static SoundStream* openFile(const std::string& hostPath);
    static SoundStream* openAddress(const std::string& address);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Plays from the start on a free channel; -1 when every channel is busy.
    int play();
    // Stops it; the next play starts from the beginning again.
    void stop();

private:
    explicit SoundStream(std::unique_ptr<PcmFeed> feed);

    std::unique_ptr<StreamingPlayback> playback_;
};
