#pragma once

#include "platform/window/message_queue.h"

#include <string>

class Debugger;

// The private messages of the runtime window.
enum PrivateMessage : int {
    suspendRequest = 1025,
    resumeRequest = 1026,
    endRequest = 1027,
};

// The single runtime window object of a run: it decides when the program is suspended,
// resumed or must end, and is the channel through which every module reports errors
// and log lines to the debugger.
class gxRuntime {
public:
    // Null when one is open already.
    static gxRuntime* openRuntime(void* instance, const std::string& commandLine,
                                  Debugger* debugger);
    static void closeRuntime(gxRuntime* runtime);
    static gxRuntime* current();

    // Pumps the window's messages; false once the run must end. While suspended it does
    // not return until the program is resumed or the end request arrives.
    bool keepRunning();
    void stop();
    void requestRun();
    // Thread-safe.
    void postMessage(int id);

    void reportError(const char* message);
    void reportInfo(const char* message);
    void debugLog(const char* text);
    void debugStatement(int position, const char* file);
    void debugEnterFrame(void* frame, const void* environment, const char* function);
    void debugLeaveFrame();

    std::string commandLine() const { return commandLine_; }

    class gxFileSystem* openFileSystem(int flags);
    void closeFileSystem(class gxFileSystem* fileSystem);

private:
    gxRuntime(void* instance, const std::string& commandLine);

    void report(const char* message, bool serious);
    void suspend();
    void resume();

    void* instance_;
    std::string commandLine_;
    MessageQueue messages_;
};

// True exactly when the run was given a debugger by its caller; the handle, index and
// mode checks of the command modules run only then.
bool debugFlag();
void setDebugFlag(bool on);
