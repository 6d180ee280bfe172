/* server_keys ACTION...
   Works the X server's keyboard as a user would, through the XTEST extension, which leaves
   the layout group alone (xdotool locks the first group around every key it sends). Each
   ACTION in turn: gN locks layout group N (1 the first), lN latches it (for the next key,
   as a one-shot layout switch does), +K presses the key with X key code K, -K releases
   it, and K alone presses and releases it; fW gives the focus to the window with id W (to
   none for 0), and wK waits until the window with the focus receives a press of key K (an
   auto-repeat of a key held, say). G takes the keyboard for this client, as a window
   manager takes it for its switcher: the keys that follow go to it, until U lets go (or
   this client ends); P takes the pointer alike, waiting while another client holds it,
   and its buttons then go to this client wherever the pointer is, as they go to another
   window where it is released. bN presses the pointer's button N, BN releases it. */

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int awaitPress(Display* display, unsigned key) {
    Window focus;
    int revert;
    XEvent event;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None || focus == PointerRoot) return 0;
    XSelectInput(display, focus, KeyPressMask);
    do XWindowEvent(display, focus, KeyPressMask, &event);
    while (event.xkey.keycode != key);
    return 1;
}

static int grabKeyboard(Display* display) {
    return XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                         CurrentTime) == GrabSuccess;
}

/* A window that holds the pointer lets it go as it loses the focus, in its own time. */
static int grabPointer(Display* display) {
    for (;;) {
        const int result = XGrabPointer(display, DefaultRootWindow(display), False,
                                        ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                                        GrabModeAsync, None, None, CurrentTime);
        if (result != AlreadyGrabbed) return result == GrabSuccess;
        usleep(10000);
    }
}

static int act(Display* display, const char* action) {
    switch (action[0]) {
    case 'G': return grabKeyboard(display);
    case 'P': return grabPointer(display);
    case 'U': return XUngrabKeyboard(display, CurrentTime) && XUngrabPointer(display, CurrentTime);
    case 'b': return XTestFakeButtonEvent(display, atoi(action + 1), True, CurrentTime);
    case 'B': return XTestFakeButtonEvent(display, atoi(action + 1), False, CurrentTime);
    case 'f':
        return XSetInputFocus(display, strtoul(action + 1, NULL, 0), RevertToNone, CurrentTime);
    case 'w': return awaitPress(display, strtoul(action + 1, NULL, 0));
    case 'g': return XkbLockGroup(display, XkbUseCoreKbd, atoi(action + 1) - 1);
    case 'l': return XkbLatchGroup(display, XkbUseCoreKbd, atoi(action + 1) - 1);
    case '+': return XTestFakeKeyEvent(display, atoi(action + 1), True, CurrentTime);
    case '-': return XTestFakeKeyEvent(display, atoi(action + 1), False, CurrentTime);
    default:
        return XTestFakeKeyEvent(display, atoi(action), True, CurrentTime) &&
               XTestFakeKeyEvent(display, atoi(action), False, CurrentTime);
    }
}

static int hasExtensions(Display* display) {
    int event, error, major = 0, minor = 0, opcode;
    int xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    return XTestQueryExtension(display, &event, &error, &major, &minor) &&
           XkbQueryExtension(display, &opcode, &event, &error, &xkbMajor, &xkbMinor);
}

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(NULL);
    if (!display || !hasExtensions(display)) {
        fprintf(stderr, "server_keys: no X server with XTEST and the keyboard extension\n");
        return 1;
    }
    for (int k = 1; k < argc; ++k) {
        if (!act(display, argv[k])) {
            fprintf(stderr, "server_keys: %s failed\n", argv[k]);
            return 1;
        }
        XSync(display, False);
    }
    XCloseDisplay(display);
    return 0;
}
