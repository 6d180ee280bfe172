#include "media/window/gx_runtime.h"

#include "core/strings/letter_case.h"
#include "media/window/exec_command.h"
#include "platform/system/process_start.h"
#include "platform/system/system_info.h"

#include <cstdint>

namespace {

// Handles and addresses as the program sees them: 32-bit signed decimals.
std::string handleText(uintptr_t handle) { return std::to_string(int32_t(uint32_t(handle))); }

std::string addressText(const void* address) {
    return handleText(reinterpret_cast<uintptr_t>(address));
}

struct SystemProperty {
    const char* key;
    std::string (*value)(const gxRuntime& runtime);
};

// The system's facts by the keys that programs ask for. The folders end with "/"; the
// graphics object stands in for the display interfaces and the input object for the
// input interface, as the objects that programs may hand on.
const SystemProperty systemProperties[] = {
    {"cpu", [](const gxRuntime&) -> std::string { return "Intel"; }},
    {"os", [](const gxRuntime&) { return operatingSystemName(); }},
    {"appdir", [](const gxRuntime&) { return executableFolder(); }},
    {"apphwnd", [](const gxRuntime& r) { return handleText(r.window().nativeId()); }},
    {"apphinstance", [](const gxRuntime&) { return std::to_string(processId()); }},
    {"windowsdir", [](const gxRuntime&) -> std::string { return "/"; }},
    {"systemdir", [](const gxRuntime&) -> std::string { return "/usr/bin/"; }},
    {"tempdir", [](const gxRuntime&) { return temporaryFolder(); }},
    {"direct3d7", [](const gxRuntime& r) -> std::string { return r.graphics() ? "0" : ""; }},
    {"direct3ddevice7", [](const gxRuntime& r) -> std::string { return r.graphics() ? "0" : ""; }},
    {"directdraw7",
     [](const gxRuntime& r) { return r.graphics() ? addressText(r.graphics()) : ""; }},
    {"directinput7", [](const gxRuntime& r) { return r.input() ? addressText(r.input()) : ""; }},
};

} // namespace

bool gxRuntime::execFile(const std::string& command) {
    if (command.empty()) return false;
    const ExecCommand exec = splitExecCommand(command);
    return startProgramOrDocument(exec.program, exec.arguments);
}

std::string gxRuntime::systemProperty(const std::string& name) const {
    const std::string key = lowerCase(name);
    for (const SystemProperty& property : systemProperties)
        if (key == property.key) return property.value(*this);
    return "";
}
