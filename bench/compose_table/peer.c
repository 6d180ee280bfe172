/* xkbcommon's compose compiler reads the locale's table, and a user's file that includes
   it, as a program that composes keys with it directly would. Its user's file has no line
   that it cannot read: it refuses a file with one. */
#include "bench_hosted.h"
#include "compose_file.h"

#include <xkbcommon/xkbcommon-compose.h>

int main(int argc, char** argv) {
    benchStart(argc, argv);
    struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
    xkb_context_set_log_level(context, XKB_LOG_LEVEL_CRITICAL);
    unsetenv("XCOMPOSEFILE");
    setenv("HOME", composeHome(), 1);
    setenv("XDG_CONFIG_HOME", "/nonexistent", 1);

    double start = benchNow();
    struct xkb_compose_table* table =
        xkb_compose_table_new_from_locale(context, "en_US.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);
    benchRow(localeRow, 1, benchNow() - start);
    if (!table) return 1;
    xkb_compose_table_unref(table);

    char path[4096];
    if (!writeComposeFile(path, sizeof path, "bench-compose-peer", userSequences(benchQuick), 0))
        return 1;
    FILE* file = fopen(path, "r");
    start = benchNow();
    table = xkb_compose_table_new_from_file(
        context, file, "en_US.UTF-8", XKB_COMPOSE_FORMAT_TEXT_V1, XKB_COMPOSE_COMPILE_NO_FLAGS);
    benchRow(userFileRow, 1, benchNow() - start);
    fclose(file);
    remove(path);
    if (!table) return 1;
    xkb_compose_table_unref(table);
    xkb_context_unref(context);
    benchEnd();
    return 0;
}
