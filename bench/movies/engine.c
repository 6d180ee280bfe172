/* The generated 640 x 480 clip (make_clip.c, kept beside the program) played through
   DrawMovie onto the back buffer, full screen at 32 and at 16 bits: each call decodes a
   picture, converts it into the display's format and draws it. peer.c decodes and
   converts the same clip with FFmpeg directly. */
#include "../common/bench_program.h"

static struct RuntimeString* clipPath(void) {
    return _ebStrConcat(SystemProperty(_ebStrConst("appdir")), _ebStrConst("clip.avi"));
}

/* Every picture of the clip, or two in quick mode; the call that finds no picture left
   counts in the time (the peer drains its decoder too). */
static void measure(const char* row, int depth) {
    int movie, start, frames = 0;
    const int limit = benchCount(1000000);
    Graphics(640, 480, depth, 1);
    SetBuffer(BackBuffer());
    movie = OpenMovie(clipPath());
    if (!movie) RuntimeError(_ebStrConst("cannot open the clip"));
    start = MilliSecs();
    while (frames < limit && DrawMovie(movie, 0, 0, -1, -1)) ++frames;
    benchRow(row, frames, MilliSecs() - start);
    CloseMovie(movie);
    EndGraphics();
}

void __MAIN(void) {
    benchStart();
    measure("DrawMovie 640x480 @32", 32);
    measure("DrawMovie 640x480 @16", 16);
    benchEnd();
}
