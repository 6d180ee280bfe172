#pragma once

// Where the engine's modules report runtime errors and log lines: to the runtime window
// object of the open run, which passes them on to the debugger. That object lies above
// the core, so it implements this interface and installs itself while it is open.
class ErrorChannel {
public:
    virtual void reportError(const char* message) = 0;
    virtual void debugLog(const char* text) = 0;

protected:
    ~ErrorChannel() = default;
};

// The channel of the open run; null when none is open.
void setErrorChannel(ErrorChannel* channel);

// Each passes its text to the installed channel, and does nothing without one.
void reportError(const char* message);
void debugLog(const char* text);
