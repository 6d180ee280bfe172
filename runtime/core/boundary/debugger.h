#pragma once

// How the runtime reports to a debugging tool. Slot order is part of the interface.
class Debugger {
public:
    virtual void run() = 0;
    virtual void stop() = 0;
    virtual void statement(int position, const char* file) = 0;
    virtual void enterFrame(void* frame, const void* environment, const char* function) = 0;
    virtual void leaveFrame() = 0;
    virtual void log(const char* text) = 0;
    virtual void message(const char* text, bool serious) = 0;
    virtual void system(const void* data) = 0;

protected:
    ~Debugger() = default;
};
