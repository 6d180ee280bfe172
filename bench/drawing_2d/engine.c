/* The 2D drawing commands on a 640 x 480 back buffer, full screen at 32 and at 16 bits,
   then the flip of a 640 x 480 window. peer.c does the same work on SDL2 surfaces. */
#include "../common/bench_program.h"

static const char textLine[] = "The quick brown fox jumps over the lazy dog, 0123456789 ok!!";

static void measureFills(int depth) {
    int i, n;
    ClsColor(10, 20, 30);
    n = benchCount(2000);
    benchBegin();
    for (i = 0; i < n; ++i) Cls();
    benchFinish("Cls", depth, n);

    Color(200, 100, 50);
    n = benchCount(2000);
    benchBegin();
    for (i = 0; i < n; ++i) Rect(0, 0, 640, 480, 1);
    benchFinish("Rect solid 640x480", depth, n);

    n = benchCount(2000);
    benchBegin();
    for (i = 0; i < n; ++i) Oval(0, 0, 640, 480, 1);
    benchFinish("Oval solid 640x480", depth, n);

    n = benchCount(100000);
    benchBegin();
    for (i = 0; i < n; ++i) Line(0, i % 480, 639, 479 - i % 480);
    benchFinish("Line 640 wide", depth, n);
}

static void measureCopies(int depth) {
    int i, n;
    n = benchCount(10000);
    benchBegin();
    for (i = 0; i < n; ++i) CopyRect(0, 0, 320, 240, 320, 240, 0, 0);
    benchFinish("CopyRect 320x240", depth, n);

    Color(255, 255, 255);
    n = benchCount(5000);
    benchBegin();
    for (i = 0; i < n; ++i) Text(0, i * 13 % 460, _ebStrConst(textLine), 0, 0);
    benchFinish("Text 60 chars", depth, n);
}

static void measurePixels(int depth) {
    int frame, x, y, n;
    n = benchCount(50);
    LockBuffer(0);
    benchBegin();
    for (frame = 0; frame < n; ++frame)
        for (y = 0; y < 480; ++y)
            for (x = 0; x < 640; ++x) WritePixelFast(x, y, x * 0x010203 ^ y * 0x030201, 0);
    benchFinish("WritePixelFast frame", depth, n);

    benchBegin();
    for (frame = 0; frame < n; ++frame)
        for (y = 0; y < 480; ++y)
            for (x = 0; x < 640; ++x) ReadPixelFast(x, y, 0);
    benchFinish("ReadPixelFast frame", depth, n);
    UnlockBuffer(0);
}

/* A flip shows a frame only when the back buffer changed: one pixel changes each time. */
static void measureFlip(const char* work, int depth, int count) {
    int i, n = benchCount(count);
    benchBegin();
    for (i = 0; i < n; ++i) {
        Plot(i % 640, 0);
        Flip(0);
    }
    benchFinish(work, depth, n);
}

static void measureFullScreen(int depth) {
    Graphics(640, 480, depth, 1);
    SetBuffer(BackBuffer());
    measureFills(depth);
    measureCopies(depth);
    measurePixels(depth);
    measureFlip("Flip full screen", depth, 500);
    EndGraphics();
}

void __MAIN(void) {
    benchStart();
    measureFullScreen(32);
    measureFullScreen(16);
    /* A window has the desktop's depth. */
    Graphics(640, 480, 0, 2);
    SetBuffer(BackBuffer());
    measureFlip("Flip window 640x480", GraphicsDepth(), 2000);
    EndGraphics();
    benchEnd();
}
