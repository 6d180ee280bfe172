/* Images: DrawImage of a masked 64 x 64 image, 1,000 a frame onto a 640 x 480 back buffer
   full screen at 32 and at 16 bits; then RotateImage and ScaleImage of a 256 x 256 image at
   32 bits, with TFormFilter on and off. Images are transformed in place, so each
   transformation works on a fresh CopyImage, which the row counts. peer.c does the same
   work with SDL2 and SDL2_gfx. */
#include "../common/bench_program.h"

/* A ring on the mask colour (black): transparent outside and in its middle. */
static int ring(void) {
    const int image = CreateImage(64, 64, 1);
    SetBuffer(ImageBuffer(image, 0));
    Color(0xC0, 0x80, 0x40);
    Oval(0, 0, 64, 64, 1);
    Color(0, 0, 0);
    Oval(16, 16, 32, 32, 1);
    SetBuffer(BackBuffer());
    return image;
}

/* 16 stripes of 16 x 256 pixels, each of its own colour. */
static int stripes(void) {
    int i;
    const int image = CreateImage(256, 256, 1);
    SetBuffer(ImageBuffer(image, 0));
    for (i = 0; i < 16; ++i) {
        Color(i * 16, 255 - i * 16, i * 40 & 255);
        Rect(i * 16, 0, 16, 256, 1);
    }
    SetBuffer(BackBuffer());
    return image;
}

static void measureDrawImage(int depth) {
    int frame, i, n, image;
    Graphics(640, 480, depth, 1);
    SetBuffer(BackBuffer());
    image = ring();
    n = benchCount(60);
    benchBegin();
    for (frame = 0; frame < n; ++frame)
        for (i = 0; i < 1000; ++i) DrawImage(image, i * 37 % 576, i * 53 % 416, 0);
    benchFinish("DrawImage 64x64 masked, 1000 a frame", depth, n);
    EndGraphics();
}

/* kind 0 rotates by 30 degrees, kind 1 scales by 1.5. */
static void measureTransform(const char* work, int source, int kind, int smooth) {
    int i, copy;
    const int n = benchCount(300);
    TFormFilter(smooth);
    benchBegin();
    for (i = 0; i < n; ++i) {
        copy = CopyImage(source);
        if (kind == 0)
            RotateImage(copy, 30.0f);
        else
            ScaleImage(copy, 1.5f, 1.5f);
        FreeImage(copy);
    }
    benchFinish(work, 32, n);
}

void __MAIN(void) {
    int source;
    benchStart();
    measureDrawImage(32);
    measureDrawImage(16);
    Graphics(640, 480, 32, 1);
    SetBuffer(BackBuffer());
    source = stripes();
    measureTransform("RotateImage 256x256 by 30, smooth", source, 0, 1);
    measureTransform("RotateImage 256x256 by 30, nearest", source, 0, 0);
    measureTransform("ScaleImage 256x256 by 1.5, smooth", source, 1, 1);
    measureTransform("ScaleImage 256x256 by 1.5, nearest", source, 1, 0);
    EndGraphics();
    benchEnd();
}
