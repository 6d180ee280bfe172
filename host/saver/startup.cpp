/*
 * Turns the command line's request into an action and tells main what to do next.
 * dispatchCommandLine reads the desktop mode before its try block, then carryOut runs the branch
 * the request chooses. Any std::exception from the request parsing or from a branch is shown in a
 * message box, and the start-up form stays open.
 */
#include "saver/startup.h"

#include "common/host_paths.h"
#include "common/host_texts.h"
#include "common/messages.h"
#include "saver/command_line.h"
#include "saver/delete_themes.h"
#include "saver/frm_screen_saver.h"
#include "saver/stop_signals.h"
#include "saver/x11_desktop_mode.h"

#include <QCursor>
#include <cstdio>
#include <exception>

namespace {

AfterStartup carryOut(HostRequest request, frmScreenSaver& form, const std::string& commandLine,
                      const DesktopMode& desktop, Messages& messages,
                      const ConfigurationOpener& openConfiguration) {
    switch (request) {
    case HostRequest::DeleteThemes:
        deleteThemesRequest(messages, hostFile(texts::kSettingsFileName));
        return AfterStartup::EndProgram;
    case HostRequest::Run: {
        // Installed before the regular mode starts, so a stop signal during it is only recorded
        // and raised again by endIfReceived afterwards. If setupRegularMode throws, the destructor
        // brings back the previous handling without raising anything.
        StopSignals stopSignals;
        // The cursor position is saved before each mode setup and put back after it, so the setup
        // leaves the pointer where it was.
        const QPoint cursor = QCursor::pos();
        form.setupRegularMode(desktop);
        QCursor::setPos(cursor);
        stopSignals.endIfReceived();
        return AfterStartup::EndProgram;
    }
    case HostRequest::Preview: {
        const QPoint cursor = QCursor::pos();
        const bool previewing = form.setupPreviewMode(commandLine);
        QCursor::setPos(cursor);
        if (previewing) return AfterStartup::KeepRunning;
        // kNoPreviewWindow is used as a printf format that takes the command line as its string.
        std::fprintf(stderr, texts::kNoPreviewWindow, commandLine.c_str());
        std::fputc('\n', stderr);
        return AfterStartup::EndWithFailure;
    }
    case HostRequest::Configure: openConfiguration(); return AfterStartup::EndProgram;
    case HostRequest::Nothing: break;
    }
    return AfterStartup::EndProgram;
}

} // namespace

AfterStartup dispatchCommandLine(frmScreenSaver& form, const std::string& commandLine,
                                 Messages& messages, const ConfigurationOpener& openConfiguration) {
    const DesktopMode desktop = readDesktopMode();
    try {
        return carryOut(requestFor(commandLine), form, commandLine, desktop, messages,
                        openConfiguration);
    } catch (const std::exception& error) {
        messages.showMessage(texts::kProgramTitle, error.what());
        form.show();
        return AfterStartup::ShowFailure;
    }
}
