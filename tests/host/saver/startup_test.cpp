#include "saver/startup.h"

#include "saver/frm_screen_saver.h"
#include "saver/messages.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ScriptedMessages : public Messages {
  public:
    bool askYesNo(const std::string& title, const std::string&) override {
        questions.push_back(title);
        return false;
    }
    void showMessage(const std::string& title, const std::string&) override {
        messages.push_back(title);
    }
    void showWarning(const std::string& title, const std::string&) override {
        messages.push_back(title);
    }

    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

class Startup : public ::testing::Test {
  protected:
    frmScreenSaver form;
    ScriptedMessages messages;
};

TEST_F(Startup, ConfigureOpensTheDialogAndEndsWhenItCloses) {
    for (const char* commandLine : {"", "/c", "/C:1234"}) {
        QString title;
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, &title] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        timer->start();
        EXPECT_EQ(dispatchCommandLine(form, commandLine, messages, {}), AfterStartup::EndProgram);
        EXPECT_EQ(title, "Kaleidon Configuration") << '"' << commandLine << '"';
    }
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Startup, DeleteThemesAsksAndEndsOnNo) {
    EXPECT_EQ(dispatchCommandLine(form, " /DelThemes now", messages, {}), AfterStartup::EndProgram);
    EXPECT_EQ(messages.questions,
              std::vector<std::string>{"Delete all Kaleidon themes and screen shots?"});
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Startup, OtherSwitchesEndShowingNothing) {
    for (const char* commandLine : {"/x", "/DELT", "config"})
        EXPECT_EQ(dispatchCommandLine(form, commandLine, messages, {}), AfterStartup::EndProgram);
    EXPECT_TRUE(messages.questions.empty());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
