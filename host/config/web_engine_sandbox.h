#pragma once

// The web engine runs its pages in a sandbox, and refuses to do so as root: asked to start
// there, it ends the whole process at once (exit code 1), which no caller can catch. It
// starts as root only when its sandbox has been switched off, by QTWEBENGINE_DISABLE_SANDBOX
// (set to anything) or by "--no-sandbox" among QTWEBENGINE_CHROMIUM_FLAGS. The host never
// switches it off itself: as root without that switch it shows no web page.

// Whether the engine would start, given the two variables (null when unset).
bool webEngineCanStart(bool asRoot, const char* disableSandbox, const char* chromiumFlags);

// The same for this process and its environment.
bool webEngineCanStartHere();
