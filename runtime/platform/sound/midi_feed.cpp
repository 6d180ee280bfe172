#include "platform/sound/midi_feed.h"

#include "platform/sound/midi_synth.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A part no louder than this (about -60 dB) is silence: the song's notes have sounded out.
constexpr int silentPeak = 32;

bool silent(const int16_t* samples, int count) {
    return std::all_of(samples, samples + count,
                       [](int16_t sample) { return std::abs(sample) <= silentPeak; });
}

// Stereo frames faded from their level to nothing, so that a cut tail does not click.
void fadeOut(int16_t* samples, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        const int left = frames - frame;
        for (int side = 0; side < 2; ++side)
            samples[frame * 2 + side] =
                static_cast<int16_t>(samples[frame * 2 + side] * left / frames);
    }
}

} // namespace

bool MidiFeed::isMidi(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0;
}

std::unique_ptr<MidiFeed> MidiFeed::open(std::vector<uint8_t> bytes, int rate) {
    std::unique_ptr<MidiFeed> feed(new MidiFeed(std::move(bytes), rate));
    feed->synth_ = MidiSynth::take(rate);
    return feed->synth_ && feed->synth_->songPlays(feed->bytes_) ? std::move(feed) : nullptr;
}

MidiFeed::MidiFeed(std::vector<uint8_t> bytes, int rate) : bytes_(std::move(bytes)), rate_(rate) {}

MidiFeed::~MidiFeed() { rest(); }

bool MidiFeed::startPlayer() {
    songLoaded_ = false;
    framesAfterLastEvent_ = 0;
    soundedOut_ = false;
    return synth_->startSong(bytes_);
}

// FluidSynth's player reports the song playing for seconds after its last event, until
// every voice has faded far below hearing. The song ends instead at the first silent part
// after that event, and half a second after it at the latest: a program that waits for
// the end starts its next song on time.
int MidiFeed::read(int16_t* samples, int frames) {
    fluid_player_t* player = synth_->player();
    if (!player || soundedOut_ || fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) return 0;
    const bool afterLastEvent = songLoaded_ && fluid_player_get_current_tick(player) >=
                                                   fluid_player_get_total_ticks(player);
    if (!synth_->render(samples, frames)) return 0;
    songLoaded_ = true;
    if (!afterLastEvent) return frames;
    if (silent(samples, frames * 2)) {
        soundedOut_ = true;
        return 0;
    }
    framesAfterLastEvent_ += frames;
    if (framesAfterLastEvent_ >= rate_ / 2) {
        fadeOut(samples, frames);
        soundedOut_ = true;
    }
    return frames;
}

bool MidiFeed::rewind() {
    if (!synth_) synth_ = MidiSynth::take(rate_);
    return synth_ && startPlayer();
}

void MidiFeed::rest() {
    if (synth_) MidiSynth::giveBack(std::move(synth_));
}
