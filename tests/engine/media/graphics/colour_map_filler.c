/* colour_map_filler RRGGBB: takes every free cell of the default screen's default colour
   map as a cell of its own, which no other client can share, and sets them all to the
   colour. Once the server has them it prints how many it took, and keeps them until it is
   ended. */
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: colour_map_filler RRGGBB\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "colour_map_filler: cannot open the display\n");
        return 1;
    }
    const unsigned long rgb = strtoul(argv[1], NULL, 16);
    const Colormap map = DefaultColormap(display, DefaultScreen(display));
    XColor colour;
    colour.red = (unsigned short)((rgb >> 16 & 0xFF) * 0x101);
    colour.green = (unsigned short)((rgb >> 8 & 0xFF) * 0x101);
    colour.blue = (unsigned short)((rgb & 0xFF) * 0x101);
    colour.flags = DoRed | DoGreen | DoBlue;
    int count = 0;
    while (XAllocColorCells(display, map, False, NULL, 0, &colour.pixel, 1)) {
        XStoreColor(display, map, &colour);
        ++count;
    }
    XSync(display, False);
    printf("%d\n", count);
    fflush(stdout);
    for (;;) pause();
}
