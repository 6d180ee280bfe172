#include "ember_commands.h"

// Calls the function of a declared user library that recurses until the stack runs out
// inside the allocator. The program calls it directly, as it calls any function of a
// declared library, so no command is entered on the way down.
typedef int(__attribute__((stdcall)) * AllocateForEver)(int depth);

static void* allocateForEver;

static const struct __attribute__((packed)) {
    char library[sizeof "allocating_recursion.dll"];
    char function[sizeof "AllocateForEver"];
    void** slot;
    char endOfLibrary;
    char endOfTable;
} __LIBS = {"allocating_recursion.dll", "AllocateForEver", &allocateForEver, 0, 0};

void __MAIN(void) {
    _ebLoadLibs((const char*)&__LIBS);
    ((AllocateForEver)allocateForEver)(0);
}
