#include "program/entry.h"

#include "core/strings/command_line.h"
#include "platform/dialogs/message_box.h"
#include "platform/resources/executable_section.h"
#include "program/module_linker.h"
#include "program/runtime.h"

#include <string>

namespace {

// The process command line as one text: the program path (quoted when it holds a
// blank) followed by the arguments.
std::string commandLineText(int argc, char** argv) {
    std::string program = argc > 0 ? argv[0] : "";
    std::string text = program.find(' ') == std::string::npos ? program : '"' + program + '"';
    for (int i = 1; i < argc; ++i) text += std::string(" ") + argv[i];
    return text;
}

} // namespace

int ebWinMain(int argc, char** argv) {
    Runtime* runtime = runtimeGetRuntime();
    runtime->startup(nullptr);

    const SymbolMap symbols = runtimeSymbolMap(*runtime);
    const auto module = readOwnExecutableSection(programModuleSection);
    const LinkResult link = module ? linkProgramModule(module->data(), module->size(), symbols)
                                   : LinkResult{nullptr, moduleLoadFailure, moduleLoadExitCode};
    if (!link.entry) {
        showMessageBox("", link.failure.c_str(), MessageBoxStyle::Plain);
        return link.exitCode;
    }

    const std::string arguments = argumentsOfCommandLine(commandLineText(argc, argv));
    runtime->execute(link.entry, arguments.c_str(), nullptr);
    runtime->shutdown();
    return 0;
}
