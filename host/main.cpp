// The program's entry: the one place that knows both the start-up and the dialog, and wires
// them together.
#include "common/host_paths.h"
#include "common/host_texts.h"
#include "config/configuration.h"
#include "config/configuration_services.h"
#include "config/web_news_browser.h"
#include "saver/command_line.h"
#include "saver/display_check.h"
#include "saver/frm_screen_saver.h"
#include "saver/qt_messages.h"
#include "saver/startup.h"

#include <QApplication>
#include <cstdio>

namespace {

constexpr int kFailureExitCode = 1;

} // namespace

int main(int argc, char** argv) {
    // Without a display there is nobody to show a message box to: the terminal is told.
    if (!displayReachable(argc, argv)) {
        std::fprintf(stderr, "%s\n", texts::kNoDisplay);
        return kFailureExitCode;
    }
    // Taken before QApplication removes the arguments that it understands itself.
    const std::string commandLine = joinArguments(argc, argv);
    QApplication application(argc, argv);
    QtMessages messages;
    frmScreenSaver form;
    const ConfigurationOpener openConfiguration = [&messages] {
        configuration dialog(hostFile(texts::kSettingsFileName),
                             qtConfigurationServices(messages, makeWebNewsBrowser));
        dialog.exec();
    };
    switch (dispatchCommandLine(form, commandLine, messages, openConfiguration)) {
    case AfterStartup::EndProgram: return 0;
    case AfterStartup::KeepRunning: return QApplication::exec();
    case AfterStartup::ShowFailure: QApplication::exec(); return kFailureExitCode;
    case AfterStartup::EndWithFailure: return kFailureExitCode;
    }
    return kFailureExitCode;
}
