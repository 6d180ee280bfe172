/*
 * Holds the single installed error channel and forwards reports and log lines to it, dropping them
 * while none is installed.
 */
#include "core/boundary/error_channel.h"

namespace {

ErrorChannel* installedChannel = nullptr;

} // namespace

void setErrorChannel(ErrorChannel* channel) { installedChannel = channel; }

void reportError(const char* message) {
    if (installedChannel) installedChannel->reportError(message);
}

void debugLog(const char* text) {
    if (installedChannel) installedChannel->debugLog(text);
}
