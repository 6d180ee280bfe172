#include "ember_commands.h"

/* Shows its own command line as an error, so that a test can read what it got. */
void __MAIN(void) { RuntimeError(CommandLine()); }
