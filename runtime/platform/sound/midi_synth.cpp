#include "platform/sound/midi_synth.h"

#include <mutex>
#include <utility>

namespace {

void quietSynthesiser() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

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
    synth->stopSong();
    std::unique_ptr<MidiSynth> older; // freed once the lock is left
    std::lock_guard<std::mutex> lock(keptMutex);
    older.reset(std::exchange(kept, synth.release()));
}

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
    char* soundfont = nullptr;
    if (fluid_settings_dupstr(made->settings_, "synth.default-soundfont", &soundfont) != FLUID_OK ||
        !soundfont)
        return nullptr;
    made->synth_ = new_fluid_synth(made->settings_);
    const bool loaded =
        made->synth_ && fluid_synth_sfload(made->synth_, soundfont, 1) != FLUID_FAILED;
    fluid_free(soundfont);
    return loaded ? std::move(made) : nullptr;
}

MidiSynth::~MidiSynth() {
    stopSong();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

bool MidiSynth::startSong(const std::vector<uint8_t>& bytes) {
    stopSong();
    fluid_synth_system_reset(synth_);
    player_ = new_fluid_player(synth_);
    return player_ && fluid_player_add_mem(player_, bytes.data(), bytes.size()) == FLUID_OK &&
           fluid_player_play(player_) == FLUID_OK;
}

void MidiSynth::stopSong() {
    if (!player_) return;
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
}
