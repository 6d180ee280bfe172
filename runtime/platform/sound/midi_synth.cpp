#include "platform/sound/midi_synth.h"

#include "platform/sound/shared_soundfont.h"
#include "platform/sound/synthesiser_log.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

namespace {

std::atomic<int> synthesisers{0};

int dropEvent(void*, fluid_midi_event_t*) { return FLUID_OK; }

std::mutex keptMutex;
// Never freed: it serves until the process ends.
MidiSynth* kept = nullptr;

} // namespace

std::unique_ptr<MidiSynth> MidiSynth::take(int rate) {
    {
        std::lock_guard<std::mutex> lock(keptMutex);
        if (kept && kept->rate_ == rate)
            return std::unique_ptr<MidiSynth>(std::exchange(kept, nullptr));
    }
    return make(rate);
}

void MidiSynth::giveBack(std::unique_ptr<MidiSynth> synth) {
    {
        std::lock_guard<std::mutex> users(soundfontUsers());
        synth->stopSong();
    }
    std::unique_ptr<MidiSynth> older; // freed once the lock is left
    std::lock_guard<std::mutex> lock(keptMutex);
    older.reset(std::exchange(kept, synth.release()));
}

int MidiSynth::count() { return synthesisers; }

MidiSynth::MidiSynth() { ++synthesisers; }

std::unique_ptr<MidiSynth> MidiSynth::make(int rate) {
    quietSynthesiser();
    std::unique_ptr<MidiSynth> made(new MidiSynth);
    made->rate_ = rate;
    made->settings_ = new_fluid_settings();
    if (!made->settings_) return nullptr;
    fluid_settings_setnum(made->settings_, "synth.sample-rate", rate);
    // The player is fed ahead of time on the feeding thread, or in step by tests.
    fluid_settings_setstr(made->settings_, "player.timing-source", "sample");
    fluid_settings_setint(made->settings_, "synth.lock-memory", 0);
    made->synth_ = new_fluid_synth(made->settings_);
    if (!made->synth_) return nullptr;
    bool lent;
    {
        std::lock_guard<std::mutex> users(soundfontUsers());
        lent = lendSoundfont(made->synth_, made->settings_);
    }
    return lent ? std::move(made) : nullptr;
}

MidiSynth::~MidiSynth() {
    if (synth_) {
        std::lock_guard<std::mutex> users(soundfontUsers());
        stopSong();
        takeBackSoundfont(synth_);
        delete_fluid_synth(synth_);
    }
    if (settings_) delete_fluid_settings(settings_);
    --synthesisers;
}

// FluidSynth's player reads its song only as the synthesiser renders a block, and there
// drops one that it cannot read or that has nothing to play after its start (no tracks, or
// no events but at its start). A block is rendered for it with the song's events dropped
// and into no output: no note starts, and nothing is mixed out but what still sounds. The
// reverb and chorus, which nobody hears there and a song's start clears, are off for that
// block: they took most of its time.
bool MidiSynth::songPlays(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> users(soundfontUsers());
    stopSong();
    fluid_player_t* const player = new_fluid_player(synth_);
    if (!player) return false;
    setEffects(false);
    const bool plays =
        fluid_player_add_mem(player, bytes.data(), bytes.size()) == FLUID_OK &&
        fluid_player_set_playback_callback(player, dropEvent, nullptr) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK &&
        fluid_synth_process(synth_, blockFrames(), 0, nullptr, 0, nullptr) == FLUID_OK &&
        fluid_player_get_status(player) == FLUID_PLAYER_PLAYING &&
        fluid_player_get_total_ticks(player) > 0;
    setEffects(true);
    fluid_player_stop(player);
    delete_fluid_player(player);
    return plays;
}

bool MidiSynth::startSong(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> users(soundfontUsers());
    stopSong();
    fluid_synth_system_reset(synth_);
    restartChorus();
    player_ = new_fluid_player(synth_);
    return player_ && fluid_player_add_mem(player_, bytes.data(), bytes.size()) == FLUID_OK &&
           fluid_player_play(player_) == FLUID_OK;
}

// A block at a time, each under the lock: a song that starts beside one that renders
// waits for a block of it, not for a whole part.
bool MidiSynth::render(int16_t* samples, int frames) {
    const int block = blockFrames();
    for (int done = 0; done < frames; done += block) {
        int16_t* const at = samples + 2 * done;
        const int count = std::min(block, frames - done);
        std::lock_guard<std::mutex> users(soundfontUsers());
        if (fluid_synth_write_s16(synth_, count, at, 0, 2, at, 1, 2) != FLUID_OK) return false;
    }
    return true;
}

int MidiSynth::blockFrames() const { return fluid_synth_get_internal_bufsize(synth_); }

// On: as the synthesiser's settings made them; off: both, for every group.
void MidiSynth::setEffects(bool on) {
    int reverb = 0, chorus = 0;
    if (on) {
        fluid_settings_getint(settings_, "synth.reverb.active", &reverb);
        fluid_settings_getint(settings_, "synth.chorus.active", &chorus);
    }
    fluid_synth_reverb_on(synth_, -1, reverb);
    fluid_synth_chorus_on(synth_, -1, chorus);
}

// A system reset leaves the chorus's modulation (a swell over seconds, strong on strings)
// in the phase where the songs before left it. Setting its speed again starts it over, as
// in a new synthesiser: a song sounds the same whichever songs the synthesiser played.
void MidiSynth::restartChorus() {
    double speed = 0;
    if (fluid_synth_get_chorus_group_speed(synth_, 0, &speed) == FLUID_OK)
        fluid_synth_set_chorus_group_speed(synth_, -1, speed);
}

void MidiSynth::stopSong() {
    if (!player_) return;
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
}
