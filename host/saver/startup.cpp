#include "saver/startup.h"

#include "config/configuration.h"
#include "saver/command_line.h"
#include "saver/delete_themes.h"
#include "saver/frm_screen_saver.h"
#include "saver/host_paths.h"
#include "saver/host_texts.h"
#include "saver/messages.h"
#include "saver/x11_desktop_mode.h"

#include <QCursor>
#include <exception>

namespace {

AfterStartup carryOut(HostRequest request, frmScreenSaver& form, const std::string& commandLine,
                      const DesktopMode& desktop, Messages& messages,
                      const NewsBrowserMaker& newsBrowser) {
    switch (request) {
    case HostRequest::DeleteThemes:
        deleteThemesRequest(messages, hostFile(texts::kSettingsFileName));
        return AfterStartup::EndProgram;
    case HostRequest::Run: {
        const QPoint cursor = QCursor::pos();
        form.setupRegularMode(desktop);
        QCursor::setPos(cursor);
        return AfterStartup::EndProgram;
    }
    case HostRequest::Preview: {
        const QPoint cursor = QCursor::pos();
        const bool previewing = form.setupPreviewMode(commandLine);
        QCursor::setPos(cursor);
        // Without a window to show it in there is no preview to keep running for.
        return previewing ? AfterStartup::KeepRunning : AfterStartup::EndProgram;
    }
    case HostRequest::Configure: {
        configuration dialog(hostFile(texts::kSettingsFileName),
                             qtConfigurationServices(messages, newsBrowser));
        dialog.exec();
        return AfterStartup::EndProgram;
    }
    case HostRequest::Nothing:
        break;
    }
    return AfterStartup::EndProgram;
}

} // namespace

AfterStartup dispatchCommandLine(frmScreenSaver& form, const std::string& commandLine,
                                 Messages& messages, const NewsBrowserMaker& newsBrowser) {
    const DesktopMode desktop = readDesktopMode();
    try {
        return carryOut(requestFor(commandLine), form, commandLine, desktop, messages, newsBrowser);
    } catch (const std::exception& error) {
        messages.showMessage(texts::kProgramTitle, error.what());
        form.show();
        return AfterStartup::KeepRunning;
    }
}
