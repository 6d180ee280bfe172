/* Writes a file with the stream commands, reads it back and checks every value itself:
   a mismatch ends the run with a runtime error naming what differed. */
#include "ember_commands.h"

static const char fileName[] = "round_trip.bin";
static const char greeting[] = "hello, file";
static const char line[] = "a line of text";

static void expect(int holds, const char* what) {
    if (!holds) RuntimeError(_ebStrConst(what));
}

/* A string read at a position equals the text: read twice, once for its length and once
   to find the text at its start (each read gives a new string to consume). */
static void expectStringAt(int file, int position, const char* expected, int length, int asLine) {
    SeekFile(file, position);
    struct RuntimeString* first = asLine ? ReadLine(file) : ReadString(file);
    expect(Len(first) == length, expected);
    SeekFile(file, position);
    struct RuntimeString* second = asLine ? ReadLine(file) : ReadString(file);
    expect(Instr(second, _ebStrConst(expected), 1) == 1, expected);
}

void __MAIN(void) {
    int file = WriteFile(_ebStrConst(fileName));
    expect(file != 0, "WriteFile failed");
    WriteByte(file, 200);
    WriteShort(file, 40000);
    WriteInt(file, -123456789);
    WriteFloat(file, 2.5f);
    WriteString(file, _ebStrConst(greeting));
    WriteLine(file, _ebStrConst(line));
    expect(FilePos(file) == 1 + 2 + 4 + 4 + 4 + 11 + 14 + 2, "FilePos after writing");
    CloseFile(file);

    expect(FileType(_ebStrConst(fileName)) == 1, "FileType");
    expect(FileSize(_ebStrConst(fileName)) == 42, "FileSize");

    file = ReadFile(_ebStrConst(fileName));
    expect(file != 0, "ReadFile failed");
    expect(Eof(file) == 0, "Eof before reading");
    expect(ReadByte(file) == 200, "ReadByte");
    expect(ReadShort(file) == 40000, "ReadShort");
    expect(ReadInt(file) == -123456789, "ReadInt");
    expect(ReadFloat(file) == 2.5f, "ReadFloat");
    expectStringAt(file, 11, greeting, 11, 0);
    expectStringAt(file, 26, line, 14, 1);
    expect(Eof(file) == 1, "Eof after the last line");
    expect(ReadByte(file) == 0, "ReadByte at the end");
    CloseFile(file);
}
