#pragma once

#include <optional>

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

// A screensaver that is off gets the server's default timeout; one that is on stays as it is.
void switchScreenSaverOn();

// Keeps the screensaver off while it lives, then puts back the setting it found.
class ScreenSaverPause {
public:
    ScreenSaverPause();
    ~ScreenSaverPause();
    ScreenSaverPause(const ScreenSaverPause&) = delete;
    ScreenSaverPause& operator=(const ScreenSaverPause&) = delete;

private:
    std::optional<ScreenSaverSetting> previous_;
};
