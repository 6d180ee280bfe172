/*
 * Takes an int modulus by zero; volatile keeps the divisor out of compile-time evaluation.
 */
#include "value_records.h"

static volatile int zero;

void __MAIN(void) {
    logInt(_ebMod(7, zero));
    logText("not reached");
}
