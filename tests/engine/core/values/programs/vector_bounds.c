#include "value_records.h"

void __MAIN(void) {
    _ebVecBoundsEx();
    logText("not reached");
}
