#include "program_log.h"

/* Run without a debugger: mode 0 of Graphics3D, and mode queries outside the list, whose
   sum the error box shows. */
void __MAIN(void) {
    char text[80];
    int sum;
    Graphics3D(640, 480, 0, 0);
    CountGfxModes();
    sum = GfxModeWidth(0) + GfxModeWidth(999) + GfxModeHeight(-1) + GfxModeDepth(1000) +
          GfxMode3D(100);
    RuntimeError(_ebStrConst(formatValue(text, "beyond the list", sum)));
}
