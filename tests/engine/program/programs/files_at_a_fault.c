/* Writes to files that it leaves open, then ends as its command line says: "end" ends
   in order; "command" faults inside a command of the engine (a bank handle that names
   nothing, with no debugger to check it); "null", "recursion" and "division" fault inside
   a function of a declared user library.
     lines.txt   three lines
     bytes.bin   100 bytes of a bank
     large.bin   the integers 0 to 2999, more than a file's buffer holds
     update.bin  an existing file: four bytes read, then a line written after them
     twice.txt   two streams on one file: "abcdefgh" through the first, "XY" through the
                 second, which the file keeps over the first one's start */
#include "ember_commands.h"

typedef int(__attribute__((stdcall)) * Fault)(int value);

static void* writeThroughNull;
static void* recurseForEver;
static void* divideByZero;

static const struct __attribute__((packed)) {
    char library[sizeof "faulting.dll"];
    char null[sizeof "WriteThroughNull"];
    void** nullSlot;
    char recursion[sizeof "RecurseForEver"];
    void** recursionSlot;
    char division[sizeof "DivideByZero"];
    void** divisionSlot;
    char endOfLibrary;
    char endOfTable;
} __LIBS = {"faulting.dll",
            "WriteThroughNull",
            &writeThroughNull,
            "RecurseForEver",
            &recurseForEver,
            "DivideByZero",
            &divideByZero,
            0,
            0};

static void writeLines(void) {
    const int file = WriteFile(_ebStrConst("lines.txt"));
    WriteLine(file, _ebStrConst("first"));
    WriteLine(file, _ebStrConst("second"));
    WriteLine(file, _ebStrConst("third"));
}

static void writeBytes(void) {
    const int file = WriteFile(_ebStrConst("bytes.bin"));
    const int bank = CreateBank(100);
    for (int i = 0; i < 100; ++i) PokeByte(bank, i, i * 7);
    WriteBytes(bank, file, 0, 100);
}

static void writeLarge(void) {
    const int file = WriteFile(_ebStrConst("large.bin"));
    for (int i = 0; i < 3000; ++i) WriteInt(file, i);
}

static void updateExisting(void) {
    const int file = OpenFile(_ebStrConst("update.bin"));
    for (int i = 0; i < 4; ++i) ReadByte(file);
    WriteLine(file, _ebStrConst("XY"));
}

static void writeTwice(void) {
    const int first = WriteFile(_ebStrConst("twice.txt"));
    WriteString(first, _ebStrConst("abcdefgh"));
    const int second = WriteFile(_ebStrConst("twice.txt"));
    WriteString(second, _ebStrConst("XY"));
}

void __MAIN(void) {
    _ebLoadLibs((const char*)&__LIBS);
    writeLines();
    writeBytes();
    writeLarge();
    updateExisting();
    writeTwice();
    switch (Asc(CommandLine())) {
    case 'e': End(); break;
    case 'c': PeekByte(16, 0); break;
    case 'n': ((Fault)writeThroughNull)(1); break;
    case 'r': ((Fault)recurseForEver)(0); break;
    case 'd': ((Fault)divideByZero)(1); break;
    }
    RuntimeError(_ebStrConst("not ended"));
}
