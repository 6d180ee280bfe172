#include "ember_commands.h"

/* Flips a red rectangle drawn on the back buffer, then draws a green one straight onto
   the front buffer without flipping, and runs until it is ended. */
void __MAIN(void) {
    Graphics(640, 480, 0, 2);
    SetBuffer(BackBuffer());
    Color(255, 0, 0);
    Rect(100, 100, 200, 150, 1);
    Flip(0);
    Delay(1000);
    SetBuffer(FrontBuffer());
    Color(0, 255, 0);
    Rect(400, 300, 100, 100, 1);
    Delay(600000);
}
