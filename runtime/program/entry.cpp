#include "program/entry.h"

#include "core/files/file_stream.h"
#include "core/strings/command_line.h"
#include "platform/dialogs/message_box.h"
#include "platform/faults/termination_signals.h"
#include "platform/memory/heap_settings.h"
#include "platform/resources/executable_section.h"
#include "platform/window/window_system.h"
#include "program/module_linker.h"
#include "program/runtime.h"

#include <string>

namespace {

// The exit code of a program that could not open its window.
constexpr int noWindowExitCode = 1;

} // namespace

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
    // Without a display the program would run on unseen, its window never shown.
    const std::string windowFailure = windowSystemFailure();
    if (!windowFailure.empty()) {
        showMessageBox("", ("Unable to open a window: " + windowFailure).c_str(),
                       MessageBoxStyle::Plain);
        return noWindowExitCode;
    }

    // A signal that comes before this, in the display check too, finds nothing to save,
    // and ends the process by its default action.
    static const TerminationEnd termination{reinterpret_cast<const void*>(link.entry),
                                            link.codeSize, writeOutOpenFileStreams};
    routeTerminationSignals(&termination);
    const std::string arguments = argumentsOfCommandLine(commandLineText(argc, argv));
    runtime->execute(link.entry, arguments.c_str(), nullptr);
    runtime->shutdown();
    endByTerminationSignal();
    return 0;
}
