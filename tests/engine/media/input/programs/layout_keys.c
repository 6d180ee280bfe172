#include "ember_commands.h"

/* Reads lines of typed characters in three ways, chosen by a function key: F1 with
   WaitKey, F2 with GetKey (ignoring the 0 of keys without a character), F3 with Input.
   A line read with WaitKey or GetKey ends at Return or Control with Return. The caption
   tells the count of lines begun and the way ("3 get") while a line is read, then adds
   the line's character codes ("3 get: 97 233"). */

enum { f1 = 59, f2 = 60, f3 = 61, returnCharacter = 13, controlReturn = 10 };

static char caption[256];
static int length;
static int lines;

static void append(const char* text) {
    while (*text && length < (int)sizeof caption - 1) caption[length++] = *text++;
    caption[length] = 0;
}

static void appendNumber(int number) {
    char digits[12];
    int k = sizeof digits - 1;
    digits[k] = 0;
    do digits[--k] = (char)('0' + number % 10);
    while ((number /= 10) > 0);
    append(digits + k);
}

static void show(void) { AppTitle(_ebStrConst(caption), _ebStrConst("")); }

static void begin(const char* way) {
    length = 0;
    appendNumber(++lines);
    append(" ");
    append(way);
    show();
    append(":");
}

static void add(int character) {
    append(" ");
    appendNumber(character);
}

static int endsLine(int character) {
    return character == returnCharacter || character == controlReturn;
}

static void readWithWaitKey(void) {
    int character;
    begin("wait");
    while (!endsLine(character = WaitKey())) add(character);
    show();
}

static void readWithGetKey(void) {
    int character;
    begin("get");
    while (!endsLine(character = GetKey())) {
        if (character)
            add(character);
        else
            Delay(5);
    }
    show();
}

static void readWithInput(void) {
    const unsigned char* line;
    begin("input");
    line = (const unsigned char*)_ebStrToCStr(Input(_ebStrConst("")));
    while (*line) add(*line++);
    show();
}

void __MAIN(void) {
    Graphics(320, 240, 0, 2);
    AppTitle(_ebStrConst("ready"), _ebStrConst(""));
    for (;;) {
        if (KeyHit(f1))
            readWithWaitKey();
        else if (KeyHit(f2))
            readWithGetKey();
        else if (KeyHit(f3))
            readWithInput();
        else
            Delay(10);
    }
}
