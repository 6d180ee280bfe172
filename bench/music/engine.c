/* The 16 MIDI songs that make_songs.cpp writes beside the program (one tune under 16
   names), played in turn: each started with PlayMusic, heard for a tenth of a second and
   stopped. Measured: PlayMusic of a song not played before, and how far the process's
   resident memory grew from before the first song to after the last. peer.c plays the
   same files with FluidSynth directly. */
#include "../common/bench_program.h"

/* The process's resident memory in KB, from the "VmRSS:" line of /proc/self/status. */
static int residentKilobytes(void) {
    static struct RuntimeString* line;
    const int status = ReadFile(_ebStrConst("/proc/self/status"));
    int kilobytes = 0;
    if (!status) RuntimeError(_ebStrConst("cannot read /proc/self/status"));
    while (!Eof(status)) {
        _ebStrStore(&line, ReadLine(status));
        if (_ebStrCompare(Left(_ebStrLoad(&line), 6), _ebStrConst("VmRSS:")) == 0)
            kilobytes = _ebStrToInt(Mid(_ebStrLoad(&line), 7, -1));
    }
    CloseFile(status);
    return kilobytes;
}

/* song00.mid to song15.mid. */
static struct RuntimeString* songPath(int song) {
    struct RuntimeString* path = SystemProperty(_ebStrConst("appdir"));
    path = _ebStrConcat(path, _ebStrConst("song"));
    path = _ebStrConcat(path, _ebStrFromInt(song / 10));
    path = _ebStrConcat(path, _ebStrFromInt(song % 10));
    return _ebStrConcat(path, _ebStrConst(".mid"));
}

void __MAIN(void) {
    int songs, song, starting = 0, before;
    benchStart();
    songs = benchCount(16);
    before = residentKilobytes();
    for (song = 0; song < songs; ++song) {
        struct RuntimeString* path = songPath(song);
        const int start = MilliSecs();
        const int channel = PlayMusic(path);
        starting += MilliSecs() - start;
        if (!channel) RuntimeError(_ebStrConst("a song does not play"));
        Delay(100);
        StopChannel(channel);
    }
    benchRow("PlayMusic of a new MIDI song, heard 0.1 s", songs, starting);
    benchRow("  resident KB that the songs added (not ms)", songs, residentKilobytes() - before);
    benchEnd();
}
