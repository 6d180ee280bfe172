/*
 * Returns from main at once, doing nothing at all.
 */
#include "ember_commands.h"

void __MAIN(void) {}
