#pragma once

#include "core/boundary/debugger.h"

#include <streambuf>

// The service interface that the entry (or an embedding debugging tool) drives.
// Slot order is part of the interface: never reorder these operations.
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

extern "C" Runtime* runtimeGetRuntime();

// The version that Runtime::version reports.
constexpr int runtimeVersion = 0x100C1;
