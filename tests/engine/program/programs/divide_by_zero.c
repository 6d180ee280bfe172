/*
 * Divides seven by a volatile zero, so the division really happens at run time.
 */
#include "ember_commands.h"

static volatile int zero;
volatile int quotient;

void __MAIN(void) { quotient = 7 / zero; }
