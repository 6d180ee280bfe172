/*
 * Implements the drawing commands: choosing the current buffer, reading and writing pixels,
 * origin, viewport and colours, primitives and text. Most commands act on gx_canvas, the current
 * buffer. Commands that take a buffer handle resolve it through bufferArgument, which checks it
 * under the debug flag, or through uncheckedBuffer, which never checks it. Colours set here are
 * also kept in curr_color and curr_cls_color, so that setBuffer hands them on to the next current
 * buffer. The table binds each routine to its signature, and "=0" makes a buffer argument default
 * to the current buffer.
 */
#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/object_handle.h"
#include "core/values/saturated.h"
#include "media/canvas/canvas.h"
#include "media/canvas/font.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"

#include <cstdint>

namespace {

// red << 16 | green << 8 | blue, unmasked: stray bits land where they land.
uint32_t argbOf(int red, int green, int blue) {
    // For example, red 256 gives 0x01000000: the bit lands in the top byte, and the red byte stays
    // 0.
    return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
           static_cast<uint32_t>(blue);
}

// A buffer argument that is trusted as it is.
gxCanvas* uncheckedBuffer(int handle) {
    // Handle 0 means the current buffer. Any other handle becomes a canvas pointer without being
    // checked against the graphics object, even with the debug flag set.
    return handle ? objectOfHandle<gxCanvas>(handle) : gx_canvas;
}

// SetBuffer has no 0 default. setBuffer also resets the new buffer's origin, viewport and text
// cursor.
void SetBuffer(int handle) { setBuffer(objectOfHandle<gxCanvas>(handle)); }
int GraphicsBuffer() { return handleOf(gx_canvas); }
void LockBuffer(int handle) { bufferArgument(handle)->lock(); }
void UnlockBuffer(int handle) { bufferArgument(handle)->unlock(); }
int ReadPixel(int x, int y, int handle) { return int(bufferArgument(handle)->getPixel(x, y)); }
void WritePixel(int x, int y, int argb, int handle) {
    bufferArgument(handle)->setPixel(x, y, argb);
}

// The Fast variants resolve their buffer through uncheckedBuffer, so no debug check runs before
// the canvas call.
int ReadPixelFast(int x, int y, int handle) {
    return int(uncheckedBuffer(handle)->getPixelFast(x, y));
}

void WritePixelFast(int x, int y, int argb, int handle) {
    uncheckedBuffer(handle)->setPixelFast(x, y, argb);
}

// Both buffers are resolved without the debug check, as in the Fast variants; CopyPixel and
// CopyPixelFast differ only in the canvas method they call.
void CopyPixel(int srcX, int srcY, int srcHandle, int destX, int destY, int destHandle) {
    uncheckedBuffer(destHandle)->copyPixel(destX, destY, uncheckedBuffer(srcHandle), srcX, srcY);
}

void CopyPixelFast(int srcX, int srcY, int srcHandle, int destX, int destY, int destHandle) {
    uncheckedBuffer(destHandle)
        ->copyPixelFast(destX, destY, uncheckedBuffer(srcHandle), srcX, srcY);
}

// Origin and Viewport change the current buffer only, and setBuffer resets both when another
// buffer becomes current.
void Origin(int x, int y) { gx_canvas->setOrigin(x, y); }
void Viewport(int x, int y, int width, int height) { gx_canvas->setViewport(x, y, width, height); }

void Color(int red, int green, int blue) {
    // Storing the colour in curr_color as well as on the canvas lets setBuffer give the same
    // colour to the next current buffer.
    curr_color = argbOf(red, green, blue);
    gx_canvas->setColor(curr_color);
}

void GetColor(int x, int y) {
    // The current buffer's pixel at (x, y) becomes the drawing colour, kept in curr_color just as
    // Color keeps its colour.
    curr_color = gx_canvas->getPixel(x, y);
    gx_canvas->setColor(curr_color);
}

// The colour as the buffer's format holds it.
int ColorRed() { return (gx_canvas->getColor() >> 16) & 0xFF; }
int ColorGreen() { return (gx_canvas->getColor() >> 8) & 0xFF; }
int ColorBlue() { return gx_canvas->getColor() & 0xFF; }

void ClsColor(int red, int green, int blue) {
    // The colour is kept in curr_cls_color so that setBuffer carries it over to the next current
    // buffer.
    curr_cls_color = argbOf(red, green, blue);
    gx_canvas->setClsColor(curr_cls_color);
}

void Cls() { gx_canvas->cls(); }
void Plot(int x, int y) { gx_canvas->plot(x, y); }

void Rect(int x, int y, int width, int height, int solid) {
    // Any nonzero solid fills the shape; the table defaults solid to 1.
    gx_canvas->rect(x, y, width, height, solid != 0);
}

void Oval(int x, int y, int width, int height, int solid) {
    gx_canvas->oval(x, y, width, height, solid != 0);
}

void Line(int x1, int y1, int x2, int y2) { gx_canvas->line(x1, y1, x2, y2); }

// Moves a position back by half a size, halved toward zero. A position at the edge of the
// integers stays at that edge instead of wrapping round to the other side of the buffer.
int centred(int position, int size) { return saturatedInt(1LL * position + size / -2); }

// Centring uses the current font's measurements.
void Text(int x, int y, RuntimeString* string, int centreX, int centreY) {
    const std::string text = take(string);
    // Without a current font, no centring is done. Example: x 100 with text 30 wide gives
    // centred(100, 30) = 100 + (-15) = 85; a width of 31 also gives 85, because the halving rounds
    // toward zero.
    if (curr_font && centreX) x = centred(x, curr_font->getWidth(text));
    // Vertical centring uses the font's height alone, whatever the text holds.
    if (curr_font && centreY) y = centred(y, curr_font->getHeight());
    gx_canvas->text(x, y, text);
}

// The source buffer is checked before the destination.
void CopyRect(int srcX, int srcY, int width, int height, int destX, int destY, int srcHandle,
              int destHandle) {
    gxCanvas* source = bufferArgument(srcHandle);
    bufferArgument(destHandle)->blit(destX, destY, source, srcX, srcY, width, height, true);
}

// Registration order is part of the linking interface.
const Command commands[] = {
    {"SetBuffer%buffer", routine<SetBuffer>},
    {"%GraphicsBuffer", routine<GraphicsBuffer>},
    {"LockBuffer%buffer=0", routine<LockBuffer>},
    {"UnlockBuffer%buffer=0", routine<UnlockBuffer>},
    {"%ReadPixel%x%y%buffer=0", routine<ReadPixel>},
    {"WritePixel%x%y%argb%buffer=0", routine<WritePixel>},
    {"%ReadPixelFast%x%y%buffer=0", routine<ReadPixelFast>},
    {"WritePixelFast%x%y%argb%buffer=0", routine<WritePixelFast>},
    {"CopyPixel%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0", routine<CopyPixel>},
    {"CopyPixelFast%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0", routine<CopyPixelFast>},
    {"Origin%x%y", routine<Origin>},
    {"Viewport%x%y%width%height", routine<Viewport>},
    {"Color%red%green%blue", routine<Color>},
    {"GetColor%x%y", routine<GetColor>},
    {"%ColorRed", routine<ColorRed>},
    {"%ColorGreen", routine<ColorGreen>},
    {"%ColorBlue", routine<ColorBlue>},
    {"ClsColor%red%green%blue", routine<ClsColor>},
    {"Cls", routine<Cls>},
    {"Plot%x%y", routine<Plot>},
    {"Rect%x%y%width%height%solid=1", routine<Rect>},
    {"Oval%x%y%width%height%solid=1", routine<Oval>},
    {"Line%x1%y1%x2%y2", routine<Line>},
    {"Text%x%y$text%centre_x=0%centre_y=0", routine<Text>},
    {"CopyRect%source_x%source_y%width%height%dest_x%dest_y%src_buffer=0%dest_buffer=0",
     routine<CopyRect>},
};

} // namespace

// Hands each row of the table to the callback, in the table's order.
void registerDrawingCommands(RegisterSymbol callback) { registerCommands(callback, commands); }
