#pragma once

#include <streambuf>

// The service interface that the entry (or an embedding debugging tool) drives.
// Slot order is part of the interface: never reorder these operations.
class Debugger;

class Runtime {
public:
    virtual int version() = 0;
    virtual const char* nextSymbol() = 0;
    virtual int symbolValue(const char* signature) = 0;
    virtual void startup(void* moduleInstance) = 0;
    virtual void shutdown() = 0;
    virtual void requestStop() = 0;
    virtual void requestRun() = 0;
    virtual void requestEnd() = 0;
    virtual void memoryReport(std::streambuf* buffer) = 0;
    virtual void execute(void (*entry)(), const char* arguments, Debugger* debugger) = 0;

protected:
    ~Runtime() = default;
};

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

extern "C" Runtime* runtimeGetRuntime();

// The version that Runtime::version reports.
constexpr int runtimeVersion = 0x100C1;
