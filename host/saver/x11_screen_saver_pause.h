#pragma once

#include "saver/x11_connection.h"

// Keeps the X screensaver off while it lives, then puts back the user's own setting. Runs of the
// host that overlap share one record of that setting on the X server, beside the runs holding
// the screensaver off: the first run records the setting it finds, and whichever run ends last
// puts it back. A run that ends without putting it back (killed outright) leaves the record, and
// the next run still finds the user's setting there while the screensaver stays off.
class ScreenSaverPause {
public:
    ScreenSaverPause();
    ~ScreenSaverPause();
    ScreenSaverPause(const ScreenSaverPause&) = delete;
    ScreenSaverPause& operator=(const ScreenSaverPause&) = delete;

private:
    X11Connection connection_;
    // The window that stands for this run in the record. It lives as long as the run's
    // connection, so the server itself tells which runs are still there, however they ended.
    unsigned long holder_ = 0;
};
