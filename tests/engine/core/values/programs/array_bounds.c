/*
 * Trips the array index check on purpose, so the bounds error ends the program before it logs.
 */
#include "value_records.h"

static struct {
    union Value* data;
    int kind;
    int dimensions;
    int extents[1];
} a = {0, 1, 1, {2}};

void __MAIN(void) {
    _ebDimArray(&a);
    unsigned index = 3;
    if (index >= (unsigned)a.extents[0]) _ebArrayBoundsEx();
    logText("not reached");
}
