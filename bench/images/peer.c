/* The peer of engine.c: the masked image is an SDL2 surface with a colour key (without
   run-length encoding, as a program sets one by default) blitted with SDL_BlitSurface;
   the transformations are SDL2_gfx's rotozoomSurface with smoothing on and off, each
   making a new surface from the unchanged source. */
#include "bench_hosted.h"

#include <SDL.h>
#include <SDL2_rotozoom.h>

#include <math.h>

/* start is shared by begin and finish, and finish formats each row's name into rowName, so timings
   must not nest. */
static double start;
static char rowName[64];

static void fail(const char* what) {
    fprintf(stderr, "peer: %s: %s\n", what, SDL_GetError());
    exit(1);
}

static void begin(void) { start = benchNow(); }
static void finish(const char* work, int depth, int calls) {
    /* The row name is "work @depth", cut at 63 characters. */
    snprintf(rowName, sizeof rowName, "%s @%d", work, depth);
    benchRow(rowName, calls, benchNow() - start);
}

static SDL_Surface* makeSurface(int width, int height, Uint32 format) {
    /* A depth of 0 lets SDL take the bit count from the format enum; any failure exits. */
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format);
    if (!surface) fail("SDL_CreateRGBSurfaceWithFormat");
    return surface;
}

/* The engine's solid oval: row by row from its centre and half width. */
static void fillOval(SDL_Surface* surface, int x, int y, int size, Uint32 pixel) {
    /* For size 64 at 0,0: half 32, cx 32.5, cy 31.5. Row 0 has d = -31.5, hw about 5.6, and a span
       from 26 to 38. Nothing is clamped, so the oval must lie inside the surface. */
    const float half = size * 0.5f, cx = half + x + 0.5f, cy = y + half - 0.5f;
    for (int row = y; row < y + size; ++row) {
        const float d = row - cy;
        const float hw = sqrtf(fmaxf(0.0f, half * half - d * d));
        const int left = (int)floorf(cx - hw), right = (int)floorf(cx + hw);
        if (left < right) {
            SDL_Rect span = {left, row, right - left, 1};
            SDL_FillRect(surface, &span, pixel);
        }
    }
}

static void measureDrawImage(Uint32 format, int depth) {
    SDL_Surface* buffer = makeSurface(640, 480, format);
    SDL_Surface* ring = makeSurface(64, 64, format);
    /* Black maps to 0 in both RGB888 and RGB565, so the cleared corners and the inner oval drawn
       in 0 both become transparent once 0 is the key. */
    SDL_FillRect(ring, NULL, 0);
    fillOval(ring, 0, 0, 64, SDL_MapRGB(ring->format, 0xC0, 0x80, 0x40));
    fillOval(ring, 16, 16, 32, 0);
    SDL_SetColorKey(ring, SDL_TRUE, 0);

    const int frames = benchCount(60);
    begin();
    for (int frame = 0; frame < frames; ++frame)
        for (int i = 0; i < 1000; ++i) {
            /* x stays below 576 and y below 416, which are 640 and 480 minus 64, so every blit
               fits wholly inside the buffer. */
            SDL_Rect to = {i * 37 % 576, i * 53 % 416, 64, 64};
            SDL_BlitSurface(ring, NULL, buffer, &to);
        }
    finish("DrawImage 64x64 masked, 1000 a frame", depth, frames);
    SDL_FreeSurface(ring);
    SDL_FreeSurface(buffer);
}

static void measureTransform(const char* work, SDL_Surface* source, double angle, double zoom,
                             int smooth) {
    const int n = benchCount(300);
    begin();
    for (int i = 0; i < n; ++i) {
        /* rotozoomSurface leaves source unchanged and returns a new surface, so the loop needs no
           copy; creating and freeing the result are part of the timing. */
        SDL_Surface* result = rotozoomSurface(source, angle, zoom, smooth);
        if (!result) fail("rotozoomSurface");
        SDL_FreeSurface(result);
    }
    finish(work, 32, n);
}

int main(int argc, char** argv) {
    benchStart(argc, argv);
    /* Initialises no subsystem: only surfaces are used, so no window or video device is needed. */
    if (SDL_Init(0) != 0) fail("SDL_Init");
    measureDrawImage(SDL_PIXELFORMAT_RGB888, 32);
    measureDrawImage(SDL_PIXELFORMAT_RGB565, 16);

    SDL_Surface* source = makeSurface(256, 256, SDL_PIXELFORMAT_RGB888);
    for (int i = 0; i < 16; ++i) {
        SDL_Rect stripe = {i * 16, 0, 16, 256};
        /* The blue channel wraps: i = 7 gives 280 & 255 = 24. */
        SDL_FillRect(source, &stripe,
                     SDL_MapRGB(source->format, i * 16, 255 - i * 16, i * 40 & 255));
    }
    measureTransform("RotateImage 256x256 by 30, smooth", source, 30, 1, SMOOTHING_ON);
    measureTransform("RotateImage 256x256 by 30, nearest", source, 30, 1, SMOOTHING_OFF);
    measureTransform("ScaleImage 256x256 by 1.5, smooth", source, 0, 1.5, SMOOTHING_ON);
    measureTransform("ScaleImage 256x256 by 1.5, nearest", source, 0, 1.5, SMOOTHING_OFF);
    SDL_FreeSurface(source);
    SDL_Quit();
    benchEnd();
    return 0;
}
