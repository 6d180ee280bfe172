/*
 * Installs a handler that drops every X error, then syncs and restores the previous handler.
 */
#include "saver/x11_errors_ignored.h"

namespace {

int ignoreError(Display*, XErrorEvent*) { return 0; }

} // namespace

ErrorsIgnored::ErrorsIgnored(Display* display)
    : display_(display), previous_(XSetErrorHandler(ignoreError)) {}

ErrorsIgnored::~ErrorsIgnored() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
}
