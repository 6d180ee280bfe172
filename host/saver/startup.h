#pragma once

#include "config/configuration_services.h"

#include <string>

class Messages;
class frmScreenSaver;

enum class AfterStartup { EndProgram, KeepRunning };

// Where every run of the host begins: reads the desktop mode, then carries out what the
// command line asks for. Only a preview, or a failed start whose message has been shown,
// keeps the program running. The configuration dialog shows its news in browsers of the
// maker's; without one its "News..." stays disabled.
AfterStartup dispatchCommandLine(frmScreenSaver& form, const std::string& commandLine,
                                 Messages& messages, const NewsBrowserMaker& newsBrowser);
