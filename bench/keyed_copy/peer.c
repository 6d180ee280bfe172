/* The peer of engine.cpp: a 64 x 64 SDL2 surface with a colour key, blitted 1,000 times a
   frame onto a 640 x 480 surface, at 32 and 16 bits. The key is set as a program sets it
   by default, without asking for run-length encoding. */
#include "bench_hosted.h"

#include <SDL.h>

#include <math.h>

static void fail(const char* what) {
    fprintf(stderr, "peer: %s: %s\n", what, SDL_GetError());
    exit(1);
}

static SDL_Surface* makeSurface(int width, int height, Uint32 format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format);
    if (!surface) fail("SDL_CreateRGBSurfaceWithFormat");
    return surface;
}

/* The engine's ring: the rows of a solid oval 64 wide with one 32 wide inside, in black. */
static void fillOval(SDL_Surface* surface, int x, int y, int size, Uint32 pixel) {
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

static void measure(Uint32 format, int depth) {
    SDL_Surface* buffer = makeSurface(640, 480, format);
    SDL_Surface* block = makeSurface(64, 64, format);
    SDL_FillRect(block, NULL, 0);
    fillOval(block, 0, 0, 64, SDL_MapRGB(block->format, 0xC0, 0x80, 0x40));
    fillOval(block, 16, 16, 32, 0);
    SDL_SetColorKey(block, SDL_TRUE, 0);

    const int frames = benchCount(60);
    const double start = benchNow();
    for (int frame = 0; frame < frames; ++frame)
        for (int i = 0; i < 1000; ++i) {
            SDL_Rect to = {i * 37 % 576, i * 53 % 416, 64, 64};
            SDL_BlitSurface(block, NULL, buffer, &to);
        }
    char name[64];
    snprintf(name, sizeof name, "Keyed copy 64x64, 1000 a frame @%d", depth);
    benchRow(name, frames, benchNow() - start);
    SDL_FreeSurface(block);
    SDL_FreeSurface(buffer);
}

int main(int argc, char** argv) {
    benchStart(argc, argv);
    if (SDL_Init(0) != 0) fail("SDL_Init");
    measure(SDL_PIXELFORMAT_RGB888, 32);
    measure(SDL_PIXELFORMAT_RGB565, 16);
    SDL_Quit();
    benchEnd();
    return 0;
}
