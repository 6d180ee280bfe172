/* Calls a stdcall command bound to the symbol _fnosuchcommand. */
void __attribute__((stdcall)) NoSuchCommand(void) __asm__("_fnosuchcommand");

void __MAIN(void) { NoSuchCommand(); }
