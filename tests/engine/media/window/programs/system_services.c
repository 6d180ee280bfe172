/*
 * Logs a variable it set, an unset one, system properties under varied key case and an unknown
 * key, then its argument text.
 */
#include "ember_commands.h"

static void logProperty(const char* key) { DebugLog(SystemProperty(_ebStrConst(key))); }

void __MAIN(void) {
    SetEnv(_ebStrConst("EMBER_TEST_VARIABLE"), _ebStrConst("set by the program"));
    DebugLog(GetEnv(_ebStrConst("EMBER_TEST_VARIABLE")));
    DebugLog(GetEnv(_ebStrConst("EMBER_VARIABLE_NEVER_SET")));
    logProperty("AppDir");
    logProperty("appdir");
    logProperty("TEMPDIR");
    logProperty("oS");
    logProperty("DirectDraw7");
    logProperty("no such key");
    DebugLog(CommandLine());
}
