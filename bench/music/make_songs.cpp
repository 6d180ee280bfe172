// Writes the songs that both sides of the music benchmark play: one MIDI tune (a piano's
// middle C held for two seconds) under 16 names, song00.mid to song15.mid, in the folder
// given.
#include "sound_files.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (int song = 0; song < 16; ++song) {
        const std::string path =
            std::string(argv[1]) + "/song" + char('0' + song / 10) + char('0' + song % 10) + ".mid";
        if (!writeMidiNote(path, 0, 2.0, 2.0)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
