#include "platform/sound/midi_feed.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

void quietSynthesiser() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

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

struct MidiFeed::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;

    ~Synth() {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

bool MidiFeed::isMidi(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0;
}

std::unique_ptr<MidiFeed> MidiFeed::open(std::vector<uint8_t> bytes, int rate) {
    quietSynthesiser();
    auto synth = std::make_unique<Synth>();
    synth->settings = new_fluid_settings();
    if (!synth->settings) return nullptr;
    fluid_settings_setnum(synth->settings, "synth.sample-rate", rate);
    // The player advances with the samples rendered, not with the clock: it is fed
    // ahead of time on the feeding thread, or in step by tests.
    fluid_settings_setstr(synth->settings, "player.timing-source", "sample");
    fluid_settings_setint(synth->settings, "synth.lock-memory", 0);
    char* soundfont = nullptr;
    if (fluid_settings_dupstr(synth->settings, "synth.default-soundfont", &soundfont) != FLUID_OK ||
        !soundfont)
        return nullptr;
    synth->synth = new_fluid_synth(synth->settings);
    const bool loaded =
        synth->synth && fluid_synth_sfload(synth->synth, soundfont, 1) != FLUID_FAILED;
    fluid_free(soundfont);
    if (!loaded) return nullptr;
    std::unique_ptr<MidiFeed> feed(new MidiFeed(std::move(synth), std::move(bytes), rate));
    return feed->startPlayer() ? std::move(feed) : nullptr;
}

MidiFeed::MidiFeed(std::unique_ptr<Synth> synth, std::vector<uint8_t> bytes, int rate)
    : synth_(std::move(synth)), bytes_(std::move(bytes)), rate_(rate) {}

MidiFeed::~MidiFeed() = default;

bool MidiFeed::startPlayer() {
    if (synth_->player) {
        fluid_player_stop(synth_->player);
        delete_fluid_player(synth_->player);
    }
    fluid_synth_system_reset(synth_->synth);
    songLoaded_ = false;
    framesAfterLastEvent_ = 0;
    soundedOut_ = false;
    synth_->player = new_fluid_player(synth_->synth);
    return synth_->player &&
           fluid_player_add_mem(synth_->player, bytes_.data(), bytes_.size()) == FLUID_OK &&
           fluid_player_play(synth_->player) == FLUID_OK;
}

// FluidSynth's player reports the song playing for seconds after its last event, until
// every voice has faded far below hearing. The song ends instead at the first silent part
// after that event, and half a second after it at the latest: a program that waits for
// the end starts its next song on time.
int MidiFeed::read(int16_t* samples, int frames) {
    if (!synth_->player || soundedOut_ ||
        fluid_player_get_status(synth_->player) != FLUID_PLAYER_PLAYING)
        return 0;
    const bool afterLastEvent = songLoaded_ && fluid_player_get_current_tick(synth_->player) >=
                                                   fluid_player_get_total_ticks(synth_->player);
    if (fluid_synth_write_s16(synth_->synth, frames, samples, 0, 2, samples, 1, 2) != FLUID_OK)
        return 0;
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

bool MidiFeed::rewind() { return startPlayer(); }
