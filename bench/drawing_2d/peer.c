/* The peer of engine.c: the same drawing on SDL2 surfaces, as a program written directly
   against SDL2 (and SDL2_ttf for text) would do it. Surfaces have what SDL offers for
   them (SDL_FillRect, SDL_BlitSurface, SDL_BlitScaled); lines, ovals and single pixels,
   which SDL surfaces lack, are written the way the SDL documentation shows. */
#include "bench_hosted.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <math.h>

/* The 60-character line that measureCopies renders anew on every call, so each timed call includes
   the rendering. */
static const char textLine[] = "The quick brown fox jumps over the lazy dog, 0123456789 ok!!";
/* The face that fontconfig gives for the engine's default font, "courier", and its
   height in pixels. */
static const char fontFile[] = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";
/* openFont matches this pixel height, not a point size: it takes the smallest point size whose
   TTF_FontHeight reaches it. */
static const int fontHeight = 12;

/* Set by begin and read by finish, so only one timing can run at a time and begin/finish pairs
   must not nest. */
static double start;
/* Shared buffer that named overwrites on each call; the pointer it returns holds only until the
   next call, and names longer than 63 characters are cut short by snprintf. */
static char rowName[64];

/* SDL_ttf reports its errors through SDL_SetError, so SDL_GetError serves TTF failures too; the
   exit skips all cleanup. */
static void fail(const char* what) {
    fprintf(stderr, "peer: %s: %s\n", what, SDL_GetError());
    exit(1);
}

/* For example, named("Cls", 16) gives "Cls @16". */
static const char* named(const char* work, int depth) {
    snprintf(rowName, sizeof rowName, "%s @%d", work, depth);
    return rowName;
}

static void begin(void) { start = benchNow(); }
static void finish(const char* work, int depth, int calls) {
    benchRow(named(work, depth), calls, benchNow() - start);
}

/* The byte address is row times pitch plus column times bytes per pixel. Pitch can exceed w times
   bytes per pixel, so rows must not be indexed by width. x and y must lie inside the surface,
   since nothing is checked. */
static void putPixel(SDL_Surface* surface, int x, int y, Uint32 pixel) {
    Uint8* at = (Uint8*)surface->pixels + y * surface->pitch + x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1: *at = (Uint8)pixel; break;
    case 2: *(Uint16*)at = (Uint16)pixel; break;
    /* A 3-byte pixel has no matching integer type, so it is written byte by byte, low byte first. */
    case 3:
        at[0] = pixel & 0xFF;
        at[1] = (pixel >> 8) & 0xFF;
        at[2] = (pixel >> 16) & 0xFF;
        break;
    case 4: *(Uint32*)at = pixel; break;
    }
}

/* Reads the raw value in the surface's own format, the inverse of putPixel; callers decode it with
   SDL_GetRGB. */
static Uint32 getPixel(SDL_Surface* surface, int x, int y) {
    const Uint8* at =
        (const Uint8*)surface->pixels + y * surface->pitch + x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1: return *at;
    case 2: return *(const Uint16*)at;
    case 3: return at[0] | at[1] << 8 | at[2] << 16;
    case 4: return *(const Uint32*)at;
    }
    /* Reached only for a byte width other than 1 to 4. */
    return 0;
}

/* Bresenham line with one error term for both axes; both endpoints are drawn, and the surface is
   locked once for the whole line rather than once per pixel. */
static void line(SDL_Surface* surface, int x1, int y1, int x2, int y2, Uint32 pixel) {
    const int dx = abs(x2 - x1), dy = abs(y2 - y1);
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    /* Starts at half the dominant delta, positive when x dominates and negative when y does. For
       (0,0) to (639,479): dx 639, dy 479, error 319. */
    int error = (dx > dy ? dx : -dy) / 2;
    SDL_LockSurface(surface);
    for (;;) {
        putPixel(surface, x1, y1, pixel);
        if (x1 == x2 && y1 == y2) break;
        /* Both tests read the value from before this step, so when both pass the step is diagonal.
           With e 319: 319 > -639 steps x and error becomes -160; 319 < 479 steps y and error
           becomes 479. */
        const int e = error;
        if (e > -dx) {
            error -= dy;
            x1 += sx;
        }
        if (e < dy) {
            error += dx;
            y1 += sy;
        }
    }
    SDL_UnlockSurface(surface);
}

/* One SDL_FillRect per row of the ellipse. */
static void solidOval(SDL_Surface* surface, int x, int y, int w, int h, Uint32 pixel) {
    /* ratio stretches a circle of radius halfH to the ellipse's half width. For 640 x 480 at 0,0:
       halfH 240, ratio 1.333, cx 320.5, cy 239.5. Row 0 gives hw about 20.6 and a span from 299 to
       341; row 239 gives 0 to 640. */
    const float halfH = h * 0.5f, ratio = (float)w / (float)h;
    const float cx = w * 0.5f + x + 0.5f, cy = y + halfH - 0.5f;
    for (int row = y; row < y + h; ++row) {
        const float d = row - cy;
        const float hw = sqrtf(fmaxf(0.0f, halfH * halfH - d * d)) * ratio;
        int left = (int)floorf(cx - hw), right = (int)floorf(cx + hw);
        /* Only the horizontal ends are clamped here; SDL_FillRect clips the span to the surface's
           clip rectangle anyway. */
        if (left < 0) left = 0;
        if (right > surface->w) right = surface->w;
        if (left < right) {
            SDL_Rect span = {left, row, right - left, 1};
            SDL_FillRect(surface, &span, pixel);
        }
    }
}

static void measureFills(SDL_Surface* back, int depth) {
    int i, n;
    /* SDL_MapRGB gives the value in the surface's format, so the same code serves the RGB888 and
       RGB565 surfaces; it is mapped once, outside the timed loop. */
    const Uint32 clsColor = SDL_MapRGB(back->format, 10, 20, 30);
    n = benchCount(2000);
    begin();
    for (i = 0; i < n; ++i) SDL_FillRect(back, NULL, clsColor);
    finish("Cls", depth, n);

    const Uint32 color = SDL_MapRGB(back->format, 200, 100, 50);
    n = benchCount(2000);
    begin();
    for (i = 0; i < n; ++i) {
        SDL_Rect all = {0, 0, 640, 480};
        SDL_FillRect(back, &all, color);
    }
    finish("Rect solid 640x480", depth, n);

    n = benchCount(2000);
    begin();
    for (i = 0; i < n; ++i) solidOval(back, 0, 0, 640, 480, color);
    finish("Oval solid 640x480", depth, n);

    n = benchCount(100000);
    begin();
    /* Every line spans all 640 columns and runs from y = i % 480 to 479 - i % 480: i = 0 runs from
       (0,0) to (639,479), i = 240 from (0,240) to (639,239). */
    for (i = 0; i < n; ++i) line(back, 0, i % 480, 639, 479 - i % 480, color);
    finish("Line 640 wide", depth, n);
}

static void measureCopies(SDL_Surface* back, TTF_Font* font, int depth) {
    int i, n;
    n = benchCount(10000);
    begin();
    for (i = 0; i < n; ++i) {
        SDL_Rect from = {0, 0, 320, 240}, to = {320, 240, 320, 240};
        /* Copies the top-left quadrant onto the bottom-right one of the same surface; the two do
           not overlap. */
        SDL_BlitSurface(back, &from, back, &to);
    }
    finish("CopyRect 320x240", depth, n);

    const SDL_Color white = {255, 255, 255, 255};
    n = benchCount(5000);
    begin();
    for (i = 0; i < n; ++i) {
        /* Solid rendering gives an 8-bit palettised surface, so the blit below converts its format
           on every call. */
        SDL_Surface* text = TTF_RenderText_Solid(font, textLine, white);
        if (!text) fail("TTF_RenderText_Solid");
        /* SDL_BlitSurface reads only x and y of the destination. y steps by 13 and wraps below
           460: i = 36 gives 468 % 460 = 8. */
        SDL_Rect to = {0, i * 13 % 460, 0, 0};
        SDL_BlitSurface(text, NULL, back, &to);
        SDL_FreeSurface(text);
    }
    finish("Text 60 chars", depth, n);
}

static void measurePixels(SDL_Surface* back, int depth) {
    int frame, x, y;
    const int n = benchCount(50);
    SDL_LockSurface(back);
    begin();
    for (frame = 0; frame < n; ++frame)
        for (y = 0; y < 480; ++y)
            for (x = 0; x < 640; ++x) {
                /* The value is read as 0xRRGGBB in its low 24 bits and mapped per pixel, so the
                   mapping is inside the timing. x = 1, y = 0 gives 0x010203: r 1, g 2, b 3. The
                   products stay below 100 million, so int does not overflow. */
                const Uint32 argb = (Uint32)(x * 0x010203 ^ y * 0x030201);
                putPixel(
                    back, x, y,
                    SDL_MapRGB(back->format, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF));
            }
    finish("WritePixelFast frame", depth, n);

    /* volatile keeps the compiler from dropping the otherwise unused reads; each read is repacked
       as 0xFFRRGGBB. */
    volatile Uint32 sink = 0;
    begin();
    for (frame = 0; frame < n; ++frame)
        for (y = 0; y < 480; ++y)
            for (x = 0; x < 640; ++x) {
                Uint8 r, g, b;
                SDL_GetRGB(getPixel(back, x, y), back->format, &r, &g, &b);
                sink = 0xFF000000u | r << 16 | g << 8 | b;
            }
    finish("ReadPixelFast frame", depth, n);
    (void)sink;
    SDL_UnlockSurface(back);
}

/* Shows the back surface stretched over the whole window, as a full-screen flip does. A
   surface of another format is converted first into one kept for it: SDL stretches
   quickly only within one format. */
static void measureFullScreenFlip(SDL_Window* window, SDL_Surface* back, int depth) {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) fail("SDL_GetWindowSurface");
    SDL_Surface* converted = NULL;
    /* Compares the format enums: the RGB565 surface, or an RGB888 one on a screen of another
       format, gets a converted copy. */
    if (back->format->format != screen->format->format) {
        /* Created once, outside the loop, at the back surface's size and the screen's format, and
           reused every frame. */
        converted = SDL_CreateRGBSurfaceWithFormat(0, back->w, back->h, 32, screen->format->format);
        if (!converted) fail("SDL_CreateRGBSurfaceWithFormat");
    }
    const int n = benchCount(500);
    begin();
    for (int i = 0; i < n; ++i) {
        SDL_LockSurface(back);
        /* Only one pixel of row 0 changes per frame, at column i % 640, with pixel value 0. */
        putPixel(back, i % 640, 0, 0);
        SDL_UnlockSurface(back);
        if (converted) {
            SDL_BlitSurface(back, NULL, converted, NULL);
            /* Two steps per frame: a blit that converts the format, then a stretch within one
               format. */
            SDL_BlitScaled(converted, NULL, screen, NULL);
        } else {
            /* A NULL destination rectangle stretches over the whole window surface. */
            SDL_BlitScaled(back, NULL, screen, NULL);
        }
        SDL_UpdateWindowSurface(window);
    }
    finish("Flip full screen", depth, n);
    /* SDL_FreeSurface does nothing for NULL, so the unconverted case needs no check. */
    SDL_FreeSurface(converted);
}

static void measureWindowFlip(void) {
    SDL_Window* window = SDL_CreateWindow("peer", 0, 0, 640, 480, 0);
    if (!window) fail("SDL_CreateWindow");
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) fail("SDL_GetWindowSurface");
    /* Made in the screen's own format, so the blit below copies without conversion. */
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, screen->format->format);
    if (!back) fail("SDL_CreateRGBSurfaceWithFormat");
    /* Anything but 16 bits per pixel is reported as 32, 24 included. */
    const int depth = screen->format->BitsPerPixel == 16 ? 16 : 32;
    const int n = benchCount(2000);
    begin();
    for (int i = 0; i < n; ++i) {
        SDL_LockSurface(back);
        putPixel(back, i % 640, 0, 0);
        SDL_UnlockSurface(back);
        SDL_BlitSurface(back, NULL, screen, NULL);
        SDL_UpdateWindowSurface(window);
    }
    finish("Flip window 640x480", depth, n);
    SDL_FreeSurface(back);
    SDL_DestroyWindow(window);
}

static TTF_Font* openFont(void) {
    /* Tries point sizes 6 to 39; fonts that are too short are closed, and sizes that fail to open
       are skipped. */
    for (int size = 6; size < 40; ++size) {
        TTF_Font* font = TTF_OpenFont(fontFile, size);
        if (font && TTF_FontHeight(font) >= fontHeight) return font;
        if (font) TTF_CloseFont(font);
    }
    /* fail exits, so the return only satisfies the compiler. */
    fail("TTF_OpenFont");
    return NULL;
}

int main(int argc, char** argv) {
    benchStart(argc, argv);
    /* At "0", SDL does not put the window surface on a hardware renderer, so updates stay in
       software. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("SDL_Init");
    if (TTF_Init() != 0) fail("TTF_Init");
    TTF_Font* font = openFont();

    /* Desktop full screen keeps the desktop's resolution, so measureFullScreenFlip stretches the
       640 x 480 surface up to it. */
    SDL_Window* window = SDL_CreateWindow("peer", 0, 0, 640, 480, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window) fail("SDL_CreateWindow");
    const int depths[] = {32, 16};
    for (int d = 0; d < 2; ++d) {
        const int depth = depths[d];
        /* A fresh surface for each depth, RGB888 at 32 and RGB565 at 16, freed before the next
           depth. */
        SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(
            0, 640, 480, depth, depth == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565);
        if (!back) fail("SDL_CreateRGBSurfaceWithFormat");
        measureFills(back, depth);
        measureCopies(back, font, depth);
        measurePixels(back, depth);
        measureFullScreenFlip(window, back, depth);
        SDL_FreeSurface(back);
    }
    /* Destroyed before measureWindowFlip opens its own plain window. */
    SDL_DestroyWindow(window);
    measureWindowFlip();

    /* The font is closed before TTF_Quit, and TTF_Quit runs before SDL_Quit. */
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    benchEnd();
    return 0;
}
