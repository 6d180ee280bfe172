/* The engine side's songs played with FluidSynth directly, as a program would: one
   synthesizer, made with the system's default soundfont as the first song starts, and for
   each song a player that plays it from its file for a tenth of a second of rendered
   sound and is then deleted. */
#include "bench_hosted.h"

#include <fluidsynth.h>

#include <libgen.h>

static long residentKilobytes(void) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long kilobytes = 0;
    if (!status) {
        perror("/proc/self/status");
        exit(1);
    }
    while (fgets(line, sizeof line, status))
        if (strncmp(line, "VmRSS:", 6) == 0) kilobytes = strtol(line + 6, NULL, 10);
    fclose(status);
    return kilobytes;
}

static fluid_synth_t* makeSynthesizer(void) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth;
    char* soundfont = NULL;
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    synth = new_fluid_synth(settings);
    if (fluid_settings_dupstr(settings, "synth.default-soundfont", &soundfont) != FLUID_OK ||
        !soundfont || fluid_synth_sfload(synth, soundfont, 1) == FLUID_FAILED) {
        fprintf(stderr, "peer: no soundfont\n");
        exit(1);
    }
    fluid_free(soundfont);
    return synth;
}

int main(int argc, char** argv) {
    static int16_t frames[4410 * 2];
    fluid_synth_t* synth = NULL;
    const char* folder;
    char path[4096];
    int songs, song;
    double starting = 0;
    long before;
    benchStart(argc, argv);
    folder = dirname(argv[0]);
    songs = benchCount(16);
    fluid_set_log_function(FLUID_WARN, NULL, NULL);
    before = residentKilobytes();
    for (song = 0; song < songs; ++song) {
        const double start = benchNow();
        fluid_player_t* player;
        if (!synth) synth = makeSynthesizer();
        snprintf(path, sizeof path, "%s/song%02d.mid", folder, song);
        player = new_fluid_player(synth);
        if (fluid_player_add(player, path) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
            fprintf(stderr, "peer: %s does not play\n", path);
            return 1;
        }
        starting += benchNow() - start;
        fluid_synth_write_s16(synth, 4410, frames, 0, 2, frames, 1, 2);
        fluid_player_stop(player);
        delete_fluid_player(player);
        fluid_synth_all_sounds_off(synth, -1);
    }
    benchRow("PlayMusic of a new MIDI song, heard 0.1 s", songs, starting);
    benchRow("  resident KB that the songs added (not ms)", songs, residentKilobytes() - before);
    benchEnd();
    return 0;
}
