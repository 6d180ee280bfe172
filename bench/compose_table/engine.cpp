// The engine's compose table for the locale's own table, and for a user's file that
// includes it: from the composer's making to the first key's character, which waits for
// the table. No command makes a composer (the window makes the X server's), so this side
// makes it itself.
#include "bench_hosted.h"
#include "compose_file.h"

#include "platform/input/key_composer.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

// The time to build the table: a composer made and a key typed.
double buildTime() {
    const double start = benchNow();
    KeyComposer composer("en_US.UTF-8");
    composer.typed(XKB_KEY_a, U'a');
    return benchNow() - start;
}

} // namespace

int main(int argc, char** argv) {
    benchStart(argc, argv);
    unsetenv("XCOMPOSEFILE");
    setenv("HOME", composeHome(), 1);
    setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
    benchRow(localeRow, 1, buildTime());

    char path[4096];
    if (!writeComposeFile(path, sizeof path, "bench-compose-engine", userSequences(benchQuick), 1))
        return 1;
    setenv("XCOMPOSEFILE", path, 1);
    benchRow(userFileRow, 1, buildTime());
    std::remove(path);
    benchEnd();
    return 0;
}
