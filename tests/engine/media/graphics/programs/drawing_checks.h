/* The buffer, pixel and drawing commands on the buffers of the mode that the including
   program opened, each result logged by name. */
#pragma once

#include "program_log.h"

/* Logs the channels that Color stores, including a red of 256, one past the 0 to 255 range, so the
   log shows how such a value is kept. */
static void checkColours(void) {
    Color(255, 0, 0);
    logValue("255,0,0 red", ColorRed());
    logValue("255,0,0 green", ColorGreen());
    logValue("255,0,0 blue", ColorBlue());
    Color(256, 0, 0);
    logValue("256,0,0 red", ColorRed());
    logValue("256,0,0 green", ColorGreen());
    Color(12, 34, 56);
    logValue("12,34,56 red", ColorRed());
    logValue("12,34,56 green", ColorGreen());
    logValue("12,34,56 blue", ColorBlue());
}

/* The fast reads and writes run only between LockBuffer and UnlockBuffer; CopyPixelFast needs both
   the source and the target locked, and they are unlocked in reverse order. */
static void checkPixels(int front, int back) {
    ClsColor(0, 0, 255);
    Cls();
    logValue("cleared", ReadPixel(5, 5, 0));
    /* This colour has an alpha byte of 0xFF and the next one has 0x00, so the two logged values
       show how the alpha byte is treated. */
    WritePixel(3, 3, (int)0xFF00FF00u, 0);
    logValue("written", ReadPixel(3, 3, 0));
    WritePixel(4, 4, 0x00FF00FF, back);
    logValue("written to back", ReadPixel(4, 4, back));
    LockBuffer(0);
    WritePixelFast(7, 7, (int)0xFF808080u, 0);
    logValue("written fast", ReadPixelFast(7, 7, 0));
    UnlockBuffer(0);
    CopyPixel(7, 7, 0, 8, 8, back);
    logValue("copied", ReadPixel(8, 8, back));
    LockBuffer(front);
    LockBuffer(back);
    CopyPixelFast(3, 3, front, 9, 9, back);
    UnlockBuffer(back);
    UnlockBuffer(front);
    logValue("copied fast", ReadPixel(9, 9, back));
}

/* With the origin at (10, 10), Plot(0, 0) draws at (10, 10), and the first value logs whether
   ReadPixel is offset too. The 100 x 100 Rect is clipped to the 20 x 20 viewport. After SetBuffer,
   the last three values record the origin, the viewport and the colour. */
static void checkDrawingState(int front) {
    Color(255, 255, 0);
    Origin(10, 10);
    Plot(0, 0);
    logValue("plotted at the origin", ReadPixel(0, 0, 0));
    Viewport(0, 0, 20, 20);
    Rect(0, 0, 100, 100, 1);
    logValue("inside the viewport", ReadPixel(9, 9, 0));
    logValue("outside the viewport", ReadPixel(25, 25, 0));
    SetBuffer(front);
    logValue("origin reset", ReadPixel(10, 10, 0));
    logValue("cut by the viewport", ReadPixel(25, 25, 0));
    logValue("colour kept", ColorGreen());
}

/* Draws with the yellow left by checkDrawingState and clears to the blue set in checkPixels. The
   outline covers 30 to 39, so (30, 35) is on its left edge. The oval's centre is (120, 120), and
   (101, 101) is outside the curve. */
static void checkPrimitives(int front, int back) {
    Cls();
    Rect(30, 30, 10, 10, 0);
    logValue("outline edge", ReadPixel(30, 35, 0));
    logValue("outline inside", ReadPixel(35, 35, 0));
    Line(0, 50, 99, 50);
    logValue("on the line", ReadPixel(60, 50, 0));
    logValue("beside the line", ReadPixel(60, 51, 0));
    Oval(100, 100, 40, 40, 1);
    logValue("oval centre", ReadPixel(120, 120, 0));
    logValue("oval corner", ReadPixel(101, 101, 0));
    Color(0, 0, 0);
    /* Color(0, 0, 0) first, so the logged channels come only from the pixel GetColor read. */
    GetColor(120, 120);
    logValue("got red", ColorRed());
    logValue("got blue", ColorBlue());
    /* Copies the oval from the front buffer to the back buffer at (200, 200), so (220, 220) is the
       copy's centre. */
    CopyRect(100, 100, 40, 40, 200, 200, front, back);
    logValue("copied rectangle", ReadPixel(220, 220, back));
    SetBuffer(back);
    logValue("current is back", GraphicsBuffer() == back);
}

/* The checks must run in this order: each one relies on the colour, the clear colour and the
   current buffer that the one before it left. */
static void checkDrawing(void) {
    const int front = FrontBuffer();
    const int back = BackBuffer();
    checkColours();
    checkPixels(front, back);
    checkDrawingState(front);
    checkPrimitives(front, back);
}
