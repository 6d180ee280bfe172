#include "ember_commands.h"

/* Captions its window with the window's own id, and runs until the window is closed. */
void __MAIN(void) {
    AppTitle(SystemProperty(_ebStrConst("AppHwnd")), _ebStrConst(""));
    Delay(600000);
}
