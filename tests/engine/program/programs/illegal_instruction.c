/*
 * Executes ud2, an undefined instruction, to raise an illegal-instruction fault.
 */
#include "ember_commands.h"

void __MAIN(void) { __asm__ volatile("ud2"); }
