/* window_probe WINDOW-ID size: prints the window's width and height.
   window_probe WINDOW-ID pixel X Y: prints the colour that the screen shows for a pixel of
   the window as RRGGBB. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The colour that the screen shows for a pixel of the window: the colour map that the
   screen has installed gives it, whichever map the window names (a window shows in its own
   colours only while its map is installed). */
static void installedColour(Display* display, Window window, unsigned long value) {
    XWindowAttributes attributes;
    int count = 0;
    XGetWindowAttributes(display, window, &attributes);
    Colormap* installed =
        XListInstalledColormaps(display, RootWindowOfScreen(attributes.screen), &count);
    XColor colour = {0};
    colour.pixel = value;
    if (count > 0) XQueryColor(display, installed[0], &colour);
    XFree(installed);
    printf("%02x%02x%02x\n", colour.red >> 8, colour.green >> 8, colour.blue >> 8);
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
            installedColour(display, window, XGetPixel(image, 0, 0));
            XDestroyImage(image);
        } else {
            code = 1;
        }
    }
    XCloseDisplay(display);
    return code;
}
