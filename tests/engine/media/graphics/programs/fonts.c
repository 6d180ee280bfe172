/*
 * Logs the default font's measurements, then draws "Hello" centred on (40, 40) and again at (240,
 * 40) shifted up and left by half its size. It compares the two 60-pixel squares pixel by pixel. A
 * loaded font must survive a change of buffer, and freeing it must bring back the default height.
 * The last SetFont passes the freed handle, and the line after it is labelled "not reached".
 */
#include "program_log.h"

/* Counts the pixels of a square where two buffer regions differ. */
static int differences(int x1, int x2, int y, int size) {
    int x, dy, count = 0;
    for (dy = 0; dy < size; ++dy)
        for (x = 0; x < size; ++x)
            count += ReadPixel(x1 + x, y + dy, 0) != ReadPixel(x2 + x, y + dy, 0);
    return count;
}

/* Counts the pixels of a square that are not opaque black. */
static int inked(int x1, int y, int size) {
    int x, dy, count = 0;
    for (dy = 0; dy < size; ++dy)
        for (x = 0; x < size; ++x) count += ReadPixel(x1 + x, y + dy, 0) != (int)0xFF000000u;
    return count;
}

void __MAIN(void) {
    const int defaultHeight = FontHeight();
    int big;
    logValue("default has a width", FontWidth() > 0);
    logValue("empty width", StringWidth(_ebStrConst("")));
    logValue("widths add up", StringWidth(_ebStrConst("ab")) ==
                                  StringWidth(_ebStrConst("a")) + StringWidth(_ebStrConst("b")));
    logValue("string height is font height", StringHeight(_ebStrConst("xyz")) == defaultHeight);

    /* Centred on (x, y) is drawn where the half sizes, truncated, put it. */
    Text(40, 40, _ebStrConst("Hello"), 1, 1);
    /* Dividing by -2 truncates toward zero. A width of 41 gives -20, so the text starts at 220,
       which is 200 past where a truncated centring at 40 would put it. */
    Text(240 + StringWidth(_ebStrConst("Hello")) / -2, 40 + FontHeight() / -2, _ebStrConst("Hello"),
         0, 0);
    logValue("centred text inked", inked(0, 20, 60) > 0);
    logValue("centred text differs", differences(0, 200, 20, 60));

    big = LoadFont(_ebStrConst("courier"), 30, 1, 0, 0);
    logValue("loaded", big != 0);
    SetFont(big);
    logValue("larger", FontHeight() > defaultHeight);
    SetBuffer(BackBuffer());
    logValue("kept by a new buffer", FontHeight() > defaultHeight);
    FreeFont(big);
    logValue("default again", FontHeight() == defaultHeight);
    SetFont(big);
    logText("not reached");
}
