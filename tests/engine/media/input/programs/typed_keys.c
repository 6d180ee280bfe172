#include "ember_commands.h"

/* Shows in its caption what it has read of the keys typed into its window: "ready"
   first, then "got" and the characters so far, "shift" once it sees the left Shift
   key held and "done" at the end. It then runs until it is ended. */

enum { leftShift = 42 };

static char caption[32] = "got ";
static int length = 4;

static void show(const char* suffix) {
    char text[48];
    int k = 0;
    for (int i = 0; i < length; ++i) text[k++] = caption[i];
    while (*suffix) text[k++] = *suffix++;
    text[k] = 0;
    AppTitle(_ebStrConst(text), _ebStrConst(""));
}

static void got(int character) {
    caption[length++] = (char)character;
    show("");
}

void __MAIN(void) {
    int key;
    Graphics(320, 240, 0, 2);
    AppTitle(_ebStrConst("ready"), _ebStrConst(""));
    got(WaitKey());
    while (!KeyDown(leftShift)) Delay(10);
    show(" shift");
    got(WaitKey());
    while (KeyDown(leftShift)) Delay(10);
    while (!(key = GetKey())) Delay(10);
    got(key);
    show(" done");
    Delay(600000);
}
