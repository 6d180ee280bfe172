#pragma once

struct _XDisplay;

// The X server's screensaver, which is switched on while its timeout is not 0.
struct ScreenSaverSetting {
    int timeout = 0;
    int interval = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
};

// All four values, so that a setting read can be given back exactly.
ScreenSaverSetting readScreenSaver(_XDisplay* display);
void writeScreenSaver(_XDisplay* display, const ScreenSaverSetting& setting);
