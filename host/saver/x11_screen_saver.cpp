#include "saver/x11_screen_saver.h"

#include "saver/x11_connection.h"

#include <X11/Xlib.h>

namespace {

// The timeout that asks the server for its own default.
constexpr int kServerDefaultTimeout = -1;

} // namespace

std::optional<ScreenSaverSetting> currentScreenSaver() {
    const X11Connection connection;
    if (!connection) return std::nullopt;
    ScreenSaverSetting setting;
    XGetScreenSaver(connection.display(), &setting.timeout, &setting.interval,
                    &setting.preferBlanking, &setting.allowExposures);
    return setting;
}

void applyScreenSaver(const ScreenSaverSetting& setting) {
    const X11Connection connection;
    if (!connection) return;
    XSetScreenSaver(connection.display(), setting.timeout, setting.interval, setting.preferBlanking,
                    setting.allowExposures);
    XSync(connection.display(), False);
}

void switchScreenSaverOn() {
    auto setting = currentScreenSaver();
    if (!setting || setting->timeout != 0) return;
    setting->timeout = kServerDefaultTimeout;
    applyScreenSaver(*setting);
}

ScreenSaverPause::ScreenSaverPause() : previous_(currentScreenSaver()) {
    if (!previous_) return;
    ScreenSaverSetting off = *previous_;
    off.timeout = 0;
    applyScreenSaver(off);
}

ScreenSaverPause::~ScreenSaverPause() {
    if (previous_) applyScreenSaver(*previous_);
}
