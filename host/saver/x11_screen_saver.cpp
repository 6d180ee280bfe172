#include "saver/x11_screen_saver.h"

#include "saver/x11_connection.h"

#include <X11/Xlib.h>

namespace {

// The timeout that asks the server for its own default.
constexpr int kServerDefaultTimeout = -1;

} // namespace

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

std::optional<ScreenSaverSetting> currentScreenSaver() {
    const X11Connection connection;
    if (!connection) return std::nullopt;
    return readScreenSaver(connection.display());
}

void applyScreenSaver(const ScreenSaverSetting& setting) {
    const X11Connection connection;
    if (!connection) return;
    writeScreenSaver(connection.display(), setting);
    XSync(connection.display(), False);
}

void switchScreenSaverOn() {
    auto setting = currentScreenSaver();
    if (!setting || setting->timeout != 0) return;
    setting->timeout = kServerDefaultTimeout;
    applyScreenSaver(*setting);
}
