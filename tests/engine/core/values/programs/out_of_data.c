/*
 * Reads twice from Data that holds one value, so the second read runs out.
 */
#include "value_records.h"

static struct DataEntry data[] = {{1, {.i = 1}}, {0, {0}}};

void __MAIN(void) {
    _ebRestore(data);
    logInt(_ebReadInt());
    logInt(_ebReadInt());
    logText("not reached");
}
