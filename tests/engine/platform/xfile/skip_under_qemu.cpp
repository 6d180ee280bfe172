// Linked into the sanitized build of the tests only. Under qemu-i386 the address
// sanitizer starts only while few libraries are loaded (the emulator maps them where
// the sanitizer's shadow memory belongs), and its leak check at exit stops the other
// threads through a kind of thread control that the emulator does not give: the process
// never ends. There the leak check is off and every test skips; the same tests run
// natively with everything on, and without the sanitizers under qemu.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// qemu-user runs the program inside its own process, whose name the kernel still
// reports ("qemu-i386", or "qemu-i386-static"). The sanitizer asks before its shadow
// memory and its own wrappers of open and read are ready: no instrumentation, raw
// system calls.
__attribute__((no_sanitize("address", "undefined"))) bool underQemu() {
    const long file = syscall(SYS_openat, AT_FDCWD, "/proc/self/comm", O_RDONLY);
    if (file < 0) return false;
    char name[16] = {};
    const long length = syscall(SYS_read, file, name, sizeof name - 1);
    syscall(SYS_close, file);
    const char prefix[] = "qemu-";
    if (length < static_cast<long>(sizeof prefix - 1)) return false;
    for (size_t i = 0; i + 1 < sizeof prefix; ++i)
        if (name[i] != prefix[i]) return false;
    return true;
}

class SkipUnderQemu : public ::testing::Environment {
public:
    void SetUp() override {
        if (underQemu())
            GTEST_SKIP() << "skipped under qemu-i386: the sanitized tests run natively only";
    }
};

const ::testing::Environment* const skipping =
    ::testing::AddGlobalTestEnvironment(new SkipUnderQemu);

} // namespace

extern "C" __attribute__((used, visibility("default"), no_sanitize("address", "undefined")))
const char*
__asan_default_options() {
    return underQemu() ? "detect_leaks=0" : "";
}
