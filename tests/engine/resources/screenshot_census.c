/* screenshot_census X Y WIDTH HEIGHT < picture.ppm
   Counts the pixels of a binary PPM picture (P6, 8 bits a channel) inside a rectangle by
   the colours of the model viewer's scene, and prints one line:
     straw N green N skin N coloured N white N
   The classes compare channels with each other, not with fixed values, so that they hold
   however brightly the scene's light falls on a surface:
     straw     the hat's weave: yellow, green well above blue and red not far above green
     green     the glasses' frame: green well above both red and blue
     skin      the face and hands: red above green above blue, with little between them
     coloured  any clearly coloured pixel (the figure's clothes, hat and glasses; the
               ground and the text are grey or white)
     white     the prompt's text: every channel bright */
#include <stdio.h>
#include <stdlib.h>

/* The next number of the PPM header, skipping blanks and comments. */
static int headerNumber(FILE* in) {
    int c = fgetc(in);
    for (;;) {
        while (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = fgetc(in);
        if (c != '#') break;
        while (c != '\n' && c != EOF) c = fgetc(in);
    }
    int value = 0, digits = 0;
    for (; c >= '0' && c <= '9'; c = fgetc(in), ++digits) value = value * 10 + (c - '0');
    return digits ? value : -1;
}

static int isStraw(int r, int g, int b) {
    return r >= 60 && r >= g && g > b && 100 * (g - b) > 20 * r && 100 * (r - g) < 25 * r;
}

static int isGreen(int r, int g, int b) {
    return g >= 50 && 10 * g > 13 * r && 10 * g > 13 * b;
}

static int isSkin(int r, int g, int b) {
    return r >= 70 && g > b && 100 * (r - g) > 10 * r && 100 * (r - g) < 30 * r &&
           100 * (g - b) < 20 * r && 100 * (r - b) > 25 * r;
}

static int max3(int a, int b, int c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
static int min3(int a, int b, int c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: screenshot_census X Y WIDTH HEIGHT < picture.ppm\n");
        return 2;
    }
    const int x0 = atoi(argv[1]), y0 = atoi(argv[2]);
    const int x1 = x0 + atoi(argv[3]), y1 = y0 + atoi(argv[4]);
    if (fgetc(stdin) != 'P' || fgetc(stdin) != '6') {
        fprintf(stderr, "screenshot_census: not a binary PPM picture\n");
        return 1;
    }
    const int width = headerNumber(stdin), height = headerNumber(stdin);
    if (width <= 0 || height <= 0 || headerNumber(stdin) != 255) {
        fprintf(stderr, "screenshot_census: not an 8-bit PPM picture\n");
        return 1;
    }
    long straw = 0, green = 0, skin = 0, coloured = 0, white = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int r = fgetc(stdin), g = fgetc(stdin), b = fgetc(stdin);
            if (b == EOF) {
                fprintf(stderr, "screenshot_census: the picture ends early\n");
                return 1;
            }
            if (x < x0 || x >= x1 || y < y0 || y >= y1) continue;
            straw += isStraw(r, g, b);
            green += isGreen(r, g, b);
            skin += isSkin(r, g, b);
            coloured += max3(r, g, b) - min3(r, g, b) >= 60;
            white += min3(r, g, b) >= 200;
        }
    }
    printf("straw %ld green %ld skin %ld coloured %ld white %ld\n", straw, green, skin, coloured,
           white);
    return 0;
}
