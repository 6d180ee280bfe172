/*
 * Reads a file whole, picks a MIDI feed or a module feed from its bytes, and plays that feed
 * through a StreamingPlayback. The channel number that start() returns is kept, so pausing and
 * volume reach the current play, and the stored volume is applied again after every start.
 */
#include "platform/sound/music_song.h"

#include "platform/files/whole_file.h"
#include "platform/sound/midi_feed.h"
#include "platform/sound/module_feed.h"
#include "platform/sound/sound_channels.h"
#include "platform/sound/streaming_playback.h"

MusicSong* MusicSong::load(const std::string& hostPath) {
    SoundKit* kit = soundKit();
    std::vector<uint8_t> bytes;
    if (!kit || !readWholeFile(hostPath, bytes)) return nullptr;
    std::unique_ptr<PcmFeed> feed;
    // MIDI is tested first; any other bytes are tried as a module, and a null feed from either
    // makes load give null.
    if (MidiFeed::isMidi(bytes))
        feed = MidiFeed::open(std::move(bytes), kit->rate);
    else
        feed = ModuleFeed::open(bytes, kit->rate);
    return feed ? new MusicSong(std::make_unique<StreamingPlayback>(std::move(feed))) : nullptr;
}

MusicSong::MusicSong(std::unique_ptr<StreamingPlayback> playback)
    : playback_(std::move(playback)) {}

MusicSong::~MusicSong() = default;

void MusicSong::play() {
    channel_ = playback_->start();
    setChannelVolume(channel_, volume_);
}

void MusicSong::stop() { playback_->stop(); }

void MusicSong::setPaused(bool paused) { setChannelPaused(channel_, paused); }

void MusicSong::setMasterVolume(int volume) {
    volume_ = volume;
    // Before the first play channel_ is -1, so only the stored value changes.
    setChannelVolume(channel_, volume);
}

bool MusicSong::finished() const { return !playback_->active(); }
