#include "ember_commands.h"

/* Opens a 640 x 480 mode in full screen, clears it red, flips, and runs until it is
   ended. */
void __MAIN(void) {
    Graphics(640, 480, 0, 1);
    SetBuffer(BackBuffer());
    ClsColor(255, 0, 0);
    Cls();
    Flip(0);
    Delay(600000);
}
