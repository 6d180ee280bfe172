#pragma once

#include <optional>

struct _XDisplay;

// The X server's screensaver, which is switched on while its timeout is not 0.
struct ScreenSaverSetting {
    int timeout = 0;
    int interval = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
};

// None without an X server.
std::optional<ScreenSaverSetting> currentScreenSaver();
void applyScreenSaver(const ScreenSaverSetting& setting);

// The same through a connection that the caller holds.
ScreenSaverSetting readScreenSaver(_XDisplay* display);
void writeScreenSaver(_XDisplay* display, const ScreenSaverSetting& setting);

// A screensaver that is off gets the server's default timeout; one that is on stays as it is.
void switchScreenSaverOn();
