#pragma once

#include "saver/desktop_mode.h"

// The X screen's size and the bits per pixel of its depth's pixmap format (32 for a 24-bit
// screen); zeros without an X server.
DesktopMode readDesktopMode();
