/*
 * Provides one process-wide debugger that ignores every notification except a serious message,
 * which it shows in an error box.
 */
#include "program/builtin_debugger.h"

#include "platform/dialogs/message_box.h"

namespace {

class BuiltInDebugger final : public Debugger {
public:
    void run() override {}
    void stop() override {}
    void statement(int, const char*) override {}
    void enterFrame(void*, const void*, const char*) override {}
    void leaveFrame() override {}
    void log(const char*) override {}
    void message(const char* text, bool serious) override {
        if (serious) showMessageBox(errorBoxCaption, text, MessageBoxStyle::ErrorTopmost);
    }
    void system(const void*) override {}
};

} // namespace

Debugger* builtInDebugger() {
    // A function-local static, built on first call; every caller gets the same instance.
    static BuiltInDebugger debugger;
    return &debugger;
}
