/* Calls functions of user libraries through the slots that its library table binds:
   one library found by name, one found only under "emberpath", then a function that
   its library does not have. */
#include "ember_commands.h"

typedef int(__attribute__((stdcall)) * Multiply)(int a, int b);
typedef void(__attribute__((stdcall)) * Nothing)(void);

static void* multiplyByName;
static void* missingFunction;
static void* multiplyThroughPath;

static const struct __attribute__((packed)) {
    char byName[sizeof "embertest.dll"];
    char multiply[sizeof "Multiply"];
    void** multiplySlot;
    char missing[sizeof "NoSuchFunction"];
    void** missingSlot;
    char endOfByName;
    char throughPath[sizeof "EmberPathOnly.DLL"];
    char multiplyAgain[sizeof "Multiply"];
    void** multiplyAgainSlot;
    char endOfThroughPath;
    char endOfTable;
} __LIBS = {"embertest.dll",
            "Multiply",
            &multiplyByName,
            "NoSuchFunction",
            &missingFunction,
            0,
            "EmberPathOnly.DLL",
            "Multiply",
            &multiplyThroughPath,
            0,
            0};

static void note(const char* text) { DebugLog(_ebStrConst(text)); }

void __MAIN(void) {
    _ebLoadLibs((const char*)&__LIBS);
    note("bound");
    if (((Multiply)multiplyByName)(6, 7) != 42) RuntimeError(_ebStrConst("by name"));
    note("called by name");
    if (((Multiply)multiplyThroughPath)(6, 9) != 54) RuntimeError(_ebStrConst("through path"));
    note("called through emberpath");
    ((Nothing)missingFunction)();
    note("not reached");
}
