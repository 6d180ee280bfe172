/* window_probe WINDOW-ID size: prints the window's width and height.
   window_probe WINDOW-ID pixel X Y: prints the colour of a pixel of the window as RRGGBB. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A channel of a true-colour pixel, scaled to 0..255. */
static unsigned channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    while (!(mask & 1)) {
        mask >>= 1;
        pixel >>= 1;
    }
    return (unsigned)((pixel & mask) * 255 / mask);
}

int main(int argc, char** argv) {
    const int size = argc == 3 && strcmp(argv[2], "size") == 0;
    const int pixel = argc == 5 && strcmp(argv[2], "pixel") == 0;
    if (!size && !pixel) {
        fprintf(stderr, "usage: window_probe WINDOW-ID size | pixel X Y\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_probe: cannot open the display\n");
        return 1;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    int code = 0;
    if (size) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes))
            printf("%d %d\n", attributes.width, attributes.height);
        else
            code = 1;
    } else {
        XImage* image =
            XGetImage(display, window, atoi(argv[3]), atoi(argv[4]), 1, 1, AllPlanes, ZPixmap);
        if (image) {
            const unsigned long value = XGetPixel(image, 0, 0);
            printf("%02x%02x%02x\n", channel(value, image->red_mask),
                   channel(value, image->green_mask), channel(value, image->blue_mask));
            XDestroyImage(image);
        } else {
            code = 1;
        }
    }
    XCloseDisplay(display);
    return code;
}
