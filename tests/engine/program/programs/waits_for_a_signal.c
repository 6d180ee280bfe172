/* Writes three lines to a file that it leaves open (lines.txt), then writes waiting.txt
   and closes it to say so, and waits for a signal to end it, as its command line says:
     delay    Delay, without a window
     flip     flips frames in a window
     waitkey  WaitKey in a window
     input    Input in a window
     stop     suspended by Stop, which nothing resumes
     udp      a UDP receive that waits ten minutes, then a loop that calls nothing
     join A   JoinNetGame at the address A, whose host never answers: a long command that
              ends only at its own time-outs, then a loop that calls nothing
     busy     a loop that calls nothing
     library  a user library's function that never returns */
#include "ember_commands.h"

typedef int(__attribute__((stdcall)) * Spin)(int value);

static void* spinForEver;

static const struct __attribute__((packed)) {
    char library[sizeof "spinning.dll"];
    char spin[sizeof "SpinForEver"];
    void** spinSlot;
    char endOfLibrary;
    char endOfTable;
} __LIBS = {"spinning.dll", "SpinForEver", &spinForEver, 0, 0};

static volatile int turns;

static void sayWaiting(void) { CloseFile(WriteFile(_ebStrConst("waiting.txt"))); }

void __MAIN(void) {
    _ebLoadLibs((const char*)&__LIBS);
    const int file = WriteFile(_ebStrConst("lines.txt"));
    WriteLine(file, _ebStrConst("first"));
    WriteLine(file, _ebStrConst("second"));
    WriteLine(file, _ebStrConst("third"));
    const int mode = Asc(CommandLine());
    if (mode == 'f' || mode == 'w' || mode == 'i') Graphics(160, 120, 0, 2);
    const int stream = mode == 'u' ? CreateUDPStream(0) : 0;
    UDPTimeouts(600000);
    sayWaiting();
    switch (mode) {
    case 'd':
        for (;;) Delay(1000);
    case 'f':
        for (;;) Flip(1);
    case 'w': WaitKey(); break;
    case 'i': Input(_ebStrConst("? ")); break;
    case 's': Stop(); break;
    case 'u':
        RecvUDPMsg(stream);
        for (;;) ++turns;
    case 'j':
        JoinNetGame(_ebStrConst(""), Mid(CommandLine(), sizeof "join ", -1));
        for (;;) ++turns;
    case 'b':
        for (;;) ++turns;
    case 'l': ((Spin)spinForEver)(0); break;
    }
    RuntimeError(_ebStrConst("not ended"));
}
