#include "program_log.h"

/* Counts the entries of a windowed mode's ramps that differ from the identity, then
   changes some. */
void __MAIN(void) {
    int i, changed = 0;
    for (i = 0; i < 256; ++i)
        changed += (int)GammaRed(i) != i || (int)GammaGreen(i) != i || (int)GammaBlue(i) != i;
    logValue("not identity", changed);
    SetGamma(10, 10, 10, 255.0f, 255.0f, 255.0f);
    UpdateGamma(0);
    logValue("red 10", (int)GammaRed(10));
    SetGamma(0, 266, 0, 1.0f, 100.0f, 1.0f);
    logValue("green 10 through 266", (int)GammaGreen(10));
    logValue("blue 0", (int)GammaBlue(0));
}
