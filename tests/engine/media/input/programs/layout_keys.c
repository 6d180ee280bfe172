#include "ember_commands.h"

/* Reads lines of typed characters in three ways, chosen by a function key: F1 with
   WaitKey, F2 with GetKey (ignoring the 0 of keys without a character), F3 with Input.
   A line read with WaitKey or GetKey ends at Return or Control with Return. The caption
   tells the count of lines begun and the way ("3 get") while a line is read, then adds
   the line's character codes (with WaitKey and GetKey each as it comes) and a full stop
   once the line has ended ("3 get: 97 233 .").
   F4 watches the keys of watchedCodes instead until F4 comes again: the caption tells
   those that KeyDown finds down, then the presses that KeyHit counted since F4, by code
   ("4 keys: 83 126 / 83x1 126x2"), and a full stop once the watch has ended, leaving
   nothing queued. */

enum { f1 = 59, f2 = 60, f3 = 61, f4 = 62, returnCharacter = 13, controlReturn = 10 };
/* The keys that the tests press and those that they could be mistaken for: Escape, Left
   Control, A, the key left of 1, Left Shift, Left Alt, Caps Lock, keypad Delete, keypad
   comma, keypad Enter, Right Alt, Pause, Home, Up, Left, Right, Down, Page Down, the Windows
   keys, Menu, Power, Sleep, Wake. */
static const int watchedCodes[] = {1,   29,  30,  41,  42,  56,  58,  83,  126, 156, 184, 197,
                                   199, 200, 203, 205, 208, 209, 219, 220, 221, 222, 223, 227};
enum { watchedCount = sizeof watchedCodes / sizeof watchedCodes[0] };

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

static void compose(int line, const char* way) {
    length = 0;
    appendNumber(line);
    append(" ");
    append(way);
}

static void begin(const char* way) {
    compose(++lines, way);
    show();
    append(":");
}

static void add(int character) {
    append(" ");
    appendNumber(character);
}

static void addShown(int character) {
    add(character);
    show();
}

static void end(void) {
    append(" .");
    show();
}

static int endsLine(int character) {
    return character == returnCharacter || character == controlReturn;
}

static void readWithWaitKey(void) {
    int character;
    begin("wait");
    while (!endsLine(character = WaitKey())) addShown(character);
    end();
}

static void readWithGetKey(void) {
    int character;
    begin("get");
    while (!endsLine(character = GetKey())) {
        if (character)
            addShown(character);
        else
            Delay(5);
    }
    end();
}

static void readWithInput(void) {
    const unsigned char* line;
    begin("input");
    line = (const unsigned char*)_ebStrToCStr(Input(_ebStrConst("")));
    while (*line) add(*line++);
    end();
}

static int sameText(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

static void copyText(char* to, const char* from) {
    while ((*to++ = *from++) != 0) continue;
}

static void watchKeys(void) {
    static char shown[sizeof caption];
    int hits[watchedCount] = {0};
    const int line = ++lines;
    int k;
    shown[0] = 0;
    /* KeyHit counts presses since it was last asked, and the lines read before ask it
       nothing. */
    FlushKeys();
    while (!KeyHit(f4)) {
        compose(line, "keys:");
        for (k = 0; k < watchedCount; ++k) {
            hits[k] += KeyHit(watchedCodes[k]);
            if (KeyDown(watchedCodes[k])) add(watchedCodes[k]);
        }
        append(" /");
        for (k = 0; k < watchedCount; ++k) {
            if (!hits[k]) continue;
            add(watchedCodes[k]);
            append("x");
            appendNumber(hits[k]);
        }
        if (!sameText(caption, shown)) {
            show();
            copyText(shown, caption);
        }
        Delay(5);
    }
    /* The watched presses are queued too; the lines after the watch start afresh. */
    FlushKeys();
    end();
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
        else if (KeyHit(f4))
            watchKeys();
        else
            Delay(10);
    }
}
