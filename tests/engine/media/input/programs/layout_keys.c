#include "ember_commands.h"

/* Reads lines of typed characters in three ways, chosen by a function key: F1 with
   WaitKey, F2 with GetKey (ignoring the 0 of keys without a character), F3 with Input.
   A line read with WaitKey or GetKey ends at Return or Control with Return. The caption
   tells the count of lines begun and the way ("3 get") while a line is read, then adds
   the line's character codes (with WaitKey and GetKey each as it comes) and a full stop
   once the line has ended ("3 get: 97 233 ."). Keys typed before the function key wait
   in the queue meanwhile (the program asks only KeyHit, and Delays) and begin the line.
   F4 watches the keys of watchedCodes and the mouse's three buttons instead until F4
   comes again: the caption tells those that KeyDown and MouseDown find down, then the
   presses that KeyHit and MouseHit counted since F4, by code, a button as m and its
   number ("4 keys: 83 m1 / 83x1 126x2 m1x1"), and a full stop once the watch has ended,
   leaving nothing queued.
   F5 keeps the program busy, as a long frame keeps a game, until F5 comes again: it takes
   no key meanwhile, and the caption tells the keys of watchedCodes that KeyDown finds down
   ("5 busy: 30 42"), and a full stop once the wait has ended. The keys typed meanwhile
   stay queued for the line read next.
   Started with the command line "full", it runs in full screen at 640 x 480 and reads the
   keyboard and the mouse as devices of their own (EnableDirectInput); else in a window of
   320 x 240, where they are read through the window's messages. */

enum { f1 = 59, f2 = 60, f3 = 61, f4 = 62, f5 = 63, returnCharacter = 13, controlReturn = 10 };
/* The keys that the tests press and those that they could be mistaken for: Escape, Left
   Control, A, the key left of 1, Left Shift, Left Alt, Caps Lock, keypad Delete, keypad
   comma, keypad Enter, Right Alt, Pause, Home, Up, Left, Right, Down, Page Down, the Windows
   keys, Menu, Power, Sleep, Wake. */
static const int watchedCodes[] = {1,   29,  30,  41,  42,  56,  58,  83,  126, 156, 184, 197,
                                   199, 200, 203, 205, 208, 209, 219, 220, 221, 222, 223, 227};
enum { watchedCount = sizeof watchedCodes / sizeof watchedCodes[0], buttonCount = 3 };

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

static void addButton(int button) {
    append(" m");
    appendNumber(button);
}

static void addCount(int count) {
    append("x");
    appendNumber(count);
}

static void watchKeys(void) {
    static char shown[sizeof caption];
    int hits[watchedCount] = {0};
    int buttonHits[buttonCount + 1] = {0};
    const int line = ++lines;
    int k;
    shown[0] = 0;
    /* KeyHit and MouseHit count presses since they were last asked, and the lines read
       before ask them nothing. */
    FlushKeys();
    FlushMouse();
    while (!KeyHit(f4)) {
        compose(line, "keys:");
        for (k = 0; k < watchedCount; ++k) {
            hits[k] += KeyHit(watchedCodes[k]);
            if (KeyDown(watchedCodes[k])) add(watchedCodes[k]);
        }
        for (k = 1; k <= buttonCount; ++k) {
            buttonHits[k] += MouseHit(k);
            if (MouseDown(k)) addButton(k);
        }
        append(" /");
        for (k = 0; k < watchedCount; ++k) {
            if (!hits[k]) continue;
            add(watchedCodes[k]);
            addCount(hits[k]);
        }
        for (k = 1; k <= buttonCount; ++k) {
            if (!buttonHits[k]) continue;
            addButton(k);
            addCount(buttonHits[k]);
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

static void stayBusy(void) {
    static char shown[sizeof caption];
    const int line = ++lines;
    int k;
    shown[0] = 0;
    while (!KeyHit(f5)) {
        compose(line, "busy:");
        for (k = 0; k < watchedCount; ++k)
            if (KeyDown(watchedCodes[k])) add(watchedCodes[k]);
        if (!sameText(caption, shown)) {
            show();
            copyText(shown, caption);
        }
        Delay(5);
    }
    end();
}

void __MAIN(void) {
    if (sameText(_ebStrToCStr(CommandLine()), "full")) {
        Graphics(640, 480, 0, 1);
        EnableDirectInput(1);
    } else {
        Graphics(320, 240, 0, 2);
    }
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
        else if (KeyHit(f5))
            stayBusy();
        else
            Delay(10);
    }
}
