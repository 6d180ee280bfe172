/* The program the engine carries until the model viewer takes its place: it greets the
   debug log, shows the greeting in the start-up window for a moment and ends. */
#include "ember_commands.h"

static const char greeting[] = "Ember runtime started";

void __MAIN(void) {
    _ebDebugStmt(1 << 16, "stored_program");
    DebugLog(_ebStrConst(greeting));
    SetBuffer(BackBuffer());
    ClsColor(24, 40, 88);
    Cls();
    Color(255, 255, 255);
    Text(GraphicsWidth() / 2, GraphicsHeight() / 2, _ebStrConst(greeting), 1, 1);
    Flip(1);
    Delay(5000);
}
