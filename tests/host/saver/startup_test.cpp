#include "saver/startup.h"

#include "saver/frm_screen_saver.h"

#include "support/recording_messages.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class Startup : public ::testing::Test {
protected:
    AfterStartup dispatch(const char* commandLine) {
        return dispatchCommandLine(form, commandLine, messages, [this] { ++dialogsShown; });
    }

    frmScreenSaver form;
    RecordingMessages messages;
    int dialogsShown = 0;
};

TEST_F(Startup, ConfigureOpensTheDialogOnceAndEndsWhenItCloses) {
    for (const char* commandLine : {"", "/c", "/C:1234"}) {
        const int before = dialogsShown;
        EXPECT_EQ(dispatch(commandLine), AfterStartup::EndProgram);
        EXPECT_EQ(dialogsShown, before + 1) << '"' << commandLine << '"';
    }
    EXPECT_TRUE(messages.titles.empty());
    EXPECT_FALSE(form.isVisible());
}

// A dialog that cannot be made is a failed start: its message is shown, then the start-up form,
// and the program ends with a failure code.
TEST_F(Startup, ADialogThatFailsToOpenIsReported) {
    const auto failing = [] { throw std::runtime_error("no dialog today"); };
    EXPECT_EQ(dispatchCommandLine(form, "/c", messages, failing), AfterStartup::ShowFailure);
    EXPECT_EQ(messages.kinds, std::vector<MessageKind>{MessageKind::Message});
    EXPECT_EQ(messages.texts, std::vector<std::string>{"no dialog today"});
    EXPECT_TRUE(form.isVisible());
}

// Nothing asks for a box where the preview was to be: the failure is said on standard error.
TEST_F(Startup, APreviewWithoutItsWindowEndsWithAFailureShowingNothing) {
    for (const char* commandLine : {"/p", "/p 12345", "/p abc"})
        EXPECT_EQ(dispatch(commandLine), AfterStartup::EndWithFailure) << commandLine;
    EXPECT_TRUE(messages.titles.empty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Startup, DeleteThemesAsksAndEndsOnNo) {
    EXPECT_EQ(dispatch(" /DelThemes now"), AfterStartup::EndProgram);
    EXPECT_EQ(messages.kinds, std::vector<MessageKind>{MessageKind::Question});
    EXPECT_EQ(messages.titles,
              std::vector<std::string>{"Delete all Kaleidon themes and screen shots?"});
    EXPECT_EQ(dialogsShown, 0);
}

TEST_F(Startup, OtherSwitchesEndShowingNothing) {
    for (const char* commandLine : {"/x", "/DELT", "config"})
        EXPECT_EQ(dispatch(commandLine), AfterStartup::EndProgram);
    EXPECT_TRUE(messages.titles.empty());
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
