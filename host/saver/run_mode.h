#pragma once

#include <functional>

struct DesktopMode;

// The screensaver run: the desktop mode goes into the settings file for the renderer, which is
// started from the host's folder and waited for. The system's screensaver stays off during the
// run and gets the user's own setting back afterwards, also when the renderer cannot be started
// and however runs overlap. A stop signal (see StopSignals) that comes during the run ends the
// renderer and the run, and a wait for the settings file's lock before the renderer starts.
void runRenderer(const DesktopMode& mode, const std::function<void()>& handleEvents);
