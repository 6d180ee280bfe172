/*
 * Runs the shared drawing checks in a 16-bit, 640 x 480 full-screen mode.
 */
#include "drawing_checks.h"

void __MAIN(void) {
    Graphics(640, 480, 16, 1);
    checkDrawing();
}
