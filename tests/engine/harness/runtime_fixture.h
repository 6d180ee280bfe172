#pragma once

#include "media/window/gx_runtime.h"
#include "platform/dialogs/message_box.h"
#include "recording_debugger.h"

#include <gtest/gtest.h>

// An open runtime window object with a recording debugger, closed after the test.
class OpenRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = gxRuntime::openRuntime(nullptr, "", &debugger);
        ASSERT_NE(runtime, nullptr);
    }
    void TearDown() override {
        gxRuntime::closeRuntime(runtime);
        setMessageBoxHook(nullptr);
    }

    RecordingDebugger debugger;
    gxRuntime* runtime = nullptr;
};
