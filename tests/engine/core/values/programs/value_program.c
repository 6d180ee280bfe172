/* Strings, arrays, a Type walked with For Each, Data, handles and RuntimeStats, used
   the way compiled code uses them. Every result goes to the debug log. */
#include "value_records.h"

/* Type Item: Field id%, name$, link.Item. Its rings start empty: each sentinel points to
   itself. */
static struct ObjectType {
    int kind;
    struct ObjectCell used;
    struct ObjectCell free;
    int fieldCount;
    /* The field types are the runtime's int and string descriptors, and this Type itself for link. */
    void* fieldTypes[3];
} itemType = {5,
              {0, &itemType.used, &itemType.used, 0, 0},
              {0, &itemType.free, &itemType.free, 0, 0},
              3,
              {_ebIntType, _ebStrType, &itemType}};

enum { ID, NAME, LINK };

/* Each kind matches the union member it fills, and kind 0 ends a run. The run after the first end
   is the Restore .more target. */
static struct DataEntry data[] = {
    {1, {.i = 7}},
    {2, {.f = 3.7f}},
    {4, {.text = "12abc"}},
    {0, {0}},
    /* .more */
    {1, {.i = 42}},
    {0, {0}},
};

/* Dim grid(3, 2) and Dim names$(2) */
static struct {
    union Value* data;
    int kind;
    int dimensions;
    int extents[2];
} grid = {0, 1, 2, {3, 2}};
static struct {
    union Value* data;
    int kind;
    int dimensions;
    int extents[1];
} names = {0, 3, 1, {2}};

static RuntimeString* greeting;
static struct ObjectCell* item;
static struct ObjectCell* first;
static struct ObjectCell* last;

static void strings(void) {
    _ebStrStore(&greeting, _ebStrConcat(_ebStrConst("Hello, "), _ebStrConst("world")));
    DebugLog(_ebStrLoad(&greeting));
    DebugLog(_ebStrConcat(_ebStrConst("pi="), _ebStrFromFloat(3.14159274f)));
    logInt(_ebStrCompare(_ebStrConst("abc"), _ebStrConst("abd")));
    logInt(_ebStrToInt(_ebStrConst("42")) * 2);
    logFloat(_ebStrToFloat(_ebStrConst("2.5")) * 2);
}

static void arrays(void) {
    _ebDimArray(&grid);
    logInt(grid.extents[0]);
    logInt(grid.extents[1]);
    /* _ebDimArray rewrites the extents as counts that include index 0: 4 for the first dimension,
       then the running total 4*3 = 12, as logged. So element (i, j) sits at i + j*4, and grid(3,
       2) is index 11, holding 32. */
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 3; ++i) grid.data[i + j * grid.extents[0]].i = i * 10 + j;
    logInt(grid.data[3 + 2 * grid.extents[0]].i);
    _ebUndimArray(&grid);
    /* Undim frees the block and nulls data, which is logged as 1. */
    logInt(grid.data == 0);

    _ebDimArray(&names);
    /* The final count of 4 active strings (greeting plus the three live names) shows that Undim
       released these. */
    for (int i = 0; i <= 2; ++i) _ebStrStore(&names.data[i].s, _ebStrFromInt(i));
    _ebUndimArray(&names);
}

static void objects(void) {
    for (int id = 1; id <= 4; ++id) {
        /* Storing each new object releases the variable's hold on the previous one. */
        _ebObjStore(&item, _ebObjNew(&itemType));
        item->fields[ID].i = id;
        _ebStrStore(&item->fields[NAME].s, _ebStrFromInt(id * 10));
    }
    first = _ebObjFirst(&itemType);
    last = _ebObjLast(&itemType);
    /* first links to itself and last links to first, which gives the [ROOT] text and the text cut
       off at eight levels. */
    _ebObjStore(&first->fields[LINK].object, first);
    _ebObjStore(&last->fields[LINK].object, first);

    /* For Each item: deleting the current object leaves the walk on course. */
    if (_ebObjEachFirst(&item, &itemType)) {
        do {
            if (item->fields[ID].i == 2)
                _ebObjDelete(item);
            else
                DebugLog(_ebObjToStr(item));
        } while (_ebObjEachNext(&item));
    }

    /* Moves item 4 before item 1, so the walk logs 4, 1, 3. */
    _ebObjInsBefore(last, first);
    for (struct ObjectCell* o = _ebObjFirst(&itemType); o; o = _ebObjNext(o))
        logInt(o->fields[ID].i);

    /* first gets handle 1 and last gets 2; handle 2 finds last, so the compare logs 0. */
    logInt(_ebObjToHandle(first));
    logInt(_ebObjToHandle(last));
    logInt(_ebObjToHandle(first));
    logInt(_ebObjCompare(_ebObjFromHandle(2, &itemType), last));
}

static void dataStatements(void) {
    /* Continues from the Restore in __MAIN: 7 as int, 3.7 read as text, and "12abc" read as float
       12.0. */
    logInt(_ebReadInt());
    DebugLog(_ebReadStr());
    logFloat(_ebReadFloat());
    _ebRestore(&data[4]);
    logInt(_ebReadInt());
}

void __MAIN(void) {
    _ebRestore(data);
    strings();
    arrays();
    objects();
    dataStatements();
    RuntimeStats();
}
