#include "ember_commands.h"

/* Switches into a 3D mode and back, with a mark before each switch. */
void __MAIN(void) {
    DebugLog(_ebStrConst("3d"));
    Graphics3D(640, 480, 0, 2);
    DebugLog(_ebStrConst("end"));
    EndGraphics();
    DebugLog(_ebStrConst("done"));
}
