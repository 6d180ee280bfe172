/*
 * Stores through a null pointer, kept by volatile so the write happens.
 */
#include "ember_commands.h"

void __MAIN(void) { *(volatile int*)0 = 1; }
