/*
 * Raises the null object error, because the object variable is never set.
 */
#include "value_records.h"

static struct ObjectCell* item;

void __MAIN(void) {
    if (!item) _ebNullObjEx();
    logText("not reached");
}
