/*
 * Runs the same drawing checks in a 32-bit, 640 x 480 full-screen mode.
 */
#include "drawing_checks.h"

void __MAIN(void) {
    Graphics(640, 480, 32, 1);
    checkDrawing();
}
