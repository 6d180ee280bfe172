#include "program/entry.h"

#include "core/strings/command_line.h"
#include "platform/dialogs/message_box.h"
#include "platform/memory/heap_settings.h"
#include "platform/resources/executable_section.h"
#include "program/module_linker.h"
#include "program/runtime.h"

#include <string>

int ebWinMain(int argc, char** argv) {
    keepLargeBlocksInHeap();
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
