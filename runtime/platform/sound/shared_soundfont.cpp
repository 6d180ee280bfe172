/*
 * Keeps one soundfont for the whole process. The first synthesiser to borrow it loads it with its
 * own loader, and later ones get that same font added. Each synthesiser gives it back before it is
 * deleted, so deleting one never frees the font.
 */
#include "platform/sound/shared_soundfont.h"

#include "platform/sound/soundfont_file.h"

namespace {

// Under soundfontUsers(). Never freed: it serves until the process ends.
fluid_sfont_t* font = nullptr;
// Counts successful loads from file, guarded by the same mutex as font.
int reads = 0;

fluid_sfont_t* readSoundfont(fluid_synth_t* synth, fluid_settings_t* settings) {
    char* path = nullptr;
    if (fluid_settings_dupstr(settings, "synth.default-soundfont", &path) != FLUID_OK || !path)
        return nullptr;
    const int id = loadSoundfontFile(synth, path);
    fluid_free(path);
    if (id == FLUID_FAILED) return nullptr;
    ++reads;
    return fluid_synth_get_sfont_by_id(synth, id);
}

} // namespace

bool lendSoundfont(fluid_synth_t* synth, fluid_settings_t* settings) {
    // Once a font is held, no file is read again; only adding it to this synthesiser can fail.
    if (font) return fluid_synth_add_sfont(synth, font) != FLUID_FAILED;
    font = readSoundfont(synth, settings);
    return font != nullptr;
}

void takeBackSoundfont(fluid_synth_t* synth) {
    if (font) fluid_synth_remove_sfont(synth, font);
}

std::mutex& soundfontUsers() {
    static std::mutex users;
    return users;
}

int soundfontReads() {
    std::lock_guard<std::mutex> lock(soundfontUsers());
    return reads;
}
