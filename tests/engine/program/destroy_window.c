/* destroy_window WINDOW-ID: destroys another client's X window, as a program that takes
   the windows of others away does. */
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: destroy_window WINDOW-ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "destroy_window: cannot open the display\n");
        return 1;
    }
    XDestroyWindow(display, (Window)strtoul(argv[1], NULL, 0));
    XCloseDisplay(display);
    return 0;
}
