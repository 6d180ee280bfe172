/*
 * Wrappers over XGetScreenSaver and XSetScreenSaver that pass the four values in Xlib's order. The
 * caller keeps ownership of the display.
 */
#include "saver/x11_screen_saver.h"

#include <X11/Xlib.h>

ScreenSaverSetting readScreenSaver(Display* display) {
    ScreenSaverSetting setting;
    XGetScreenSaver(display, &setting.timeout, &setting.interval, &setting.preferBlanking,
                    &setting.allowExposures);
    return setting;
}

void writeScreenSaver(Display* display, const ScreenSaverSetting& setting) {
    XSetScreenSaver(display, setting.timeout, setting.interval, setting.preferBlanking,
                    setting.allowExposures);
}
