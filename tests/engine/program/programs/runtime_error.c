/*
 * Raises a runtime error with a fixed message for tests to read.
 */
#include "ember_commands.h"

void __MAIN(void) { RuntimeError(_ebStrConst("Something went wrong")); }
