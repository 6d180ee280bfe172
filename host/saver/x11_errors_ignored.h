#pragma once

#include <X11/Xlib.h>

// While it lives, the X errors of the connection are answers, not faults: a window of another
// program (or of a run that has ended) can vanish at any moment, and Xlib's own handler would
// end the process. It waits for the answers to the requests made meanwhile before it goes.
class ErrorsIgnored {
public:
    explicit ErrorsIgnored(Display* display);
    ~ErrorsIgnored();
    ErrorsIgnored(const ErrorsIgnored&) = delete;
    ErrorsIgnored& operator=(const ErrorsIgnored&) = delete;

private:
    Display* display_;
    XErrorHandler previous_;
};
