// The program's entry: the one place that knows both the start-up and the dialog, and wires
// them together.
#include "common/host_paths.h"
#include "common/host_texts.h"
#include "config/configuration.h"
#include "config/configuration_services.h"
#include "config/web_news_browser.h"
#include "saver/command_line.h"
#include "saver/frm_screen_saver.h"
#include "saver/qt_messages.h"
#include "saver/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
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
    if (dispatchCommandLine(form, commandLine, messages, openConfiguration) ==
        AfterStartup::EndProgram)
        return 0;
    return QApplication::exec();
}
