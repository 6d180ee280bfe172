#pragma once

#include <functional>
#include <string>

class Messages;
class frmScreenSaver;

// KeepRunning: a preview, which ends the program when its window goes. ShowFailure: a failed
// start whose message has been shown; the start-up form stays until it closes, and the
// program then ends with a failure code. EndWithFailure: a failed start with no window to
// show its message in (a preview whose window is not there), which has said it on standard
// error; the program ends at once with a failure code.
enum class AfterStartup { EndProgram, KeepRunning, ShowFailure, EndWithFailure };

// Shows the configuration dialog modally and returns when it has closed. The program's entry
// hands it in, so that the start-up knows nothing of the dialog.
using ConfigurationOpener = std::function<void()>;

// Where every run of the host begins: reads the desktop mode, then carries out what the
// command line asks for. During a run, SIGTERM, SIGINT and SIGHUP end the renderer and put
// the screensaver and the mouse cursor back before they end the program.
AfterStartup dispatchCommandLine(frmScreenSaver& form, const std::string& commandLine,
                                 Messages& messages, const ConfigurationOpener& openConfiguration);
