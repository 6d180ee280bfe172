/* The records that compiled code keeps in its own data, as a C program spells them. */
#pragma once

#include "ember_commands.h"

typedef struct RuntimeString RuntimeString;

struct ObjectCell {
    union Value* fields;
    struct ObjectCell* next;
    struct ObjectCell* prev;
    void* type;
    int refCount;
};

union Value {
    int i;
    float f;
    RuntimeString* s;
    struct ObjectCell* object;
};

struct DataEntry {
    int kind;
    union {
        int i;
        float f;
        const char* text;
    } value;
};

static inline void logText(const char* text) { DebugLog(_ebStrConst(text)); }
static inline void logInt(int value) { DebugLog(_ebStrFromInt(value)); }
static inline void logFloat(float value) { DebugLog(_ebStrFromFloat(value)); }
