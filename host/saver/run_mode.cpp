/*
 * The pause is a local, so the user's screensaver setting comes back when either the settings
 * write or the renderer wait returns or throws.
 */
#include "saver/run_mode.h"

#include "common/host_paths.h"
#include "common/host_texts.h"
#include "saver/desktop_mode.h"
#include "saver/renderer_launch.h"
#include "saver/stop_signals.h"
#include "saver/x11_screen_saver_pause.h"

void runRenderer(const DesktopMode& mode, const std::function<void()>& handleEvents) {
    const ScreenSaverPause pause;
    writeDesktopKeys(hostFile(texts::kSettingsFileName), mode, StopSignals::received);
    shellAndWait(hostFile(texts::kRendererFileName), handleEvents, StopSignals::received);
}
