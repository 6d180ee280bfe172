/*
 * Reads a Data entry whose kind is none of the readable kinds, so the read raises an error.
 */
#include "value_records.h"

static struct DataEntry data[] = {{3, {.i = 0}}, {0, {0}}};

void __MAIN(void) {
    _ebRestore(data);
    logInt(_ebReadInt());
    logText("not reached");
}
