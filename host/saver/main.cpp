/*
 * Program entry: builds the application, the message boxes and the start-up form, then lets the
 * command line's outcome decide whether main returns 0 at once or runs Qt's event loop.
 */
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
    const NewsBrowserMaker newsBrowser = [] { return new WebNewsBrowser; };
    if (dispatchCommandLine(form, commandLine, messages, newsBrowser) == AfterStartup::EndProgram)
        return 0;
    return QApplication::exec();
}
