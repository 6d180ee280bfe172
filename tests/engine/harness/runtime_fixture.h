#pragma once

#include "media/window/gx_runtime.h"
#include "platform/dialogs/message_box.h"
#include "recording_debugger.h"

#include <gtest/gtest.h>

// An open runtime window object with a recording debugger, closed after the test.
class OpenRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        runtime_ = gxRuntime::openRuntime(nullptr, "", &debugger_);
        ASSERT_NE(runtime_, nullptr);
    }
    void TearDown() override {
        gxRuntime::closeRuntime(runtime_);
        setMessageBoxHook(nullptr);
    }

    RecordingDebugger debugger_;
    gxRuntime* runtime_ = nullptr;
};
