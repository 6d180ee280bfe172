#pragma once

#include "core/boundary/command_registry.h"

#include <cstdint>
#include <vector>

class gxCanvas;
class gxFont;
class gxGraphics;

// An entry of the mode list that the mode commands fill.
struct ModeListEntry {
    int width = 0;
    int height = 0;
    int depth = 0;
    int has3D = 0;
};

// The state of the 2D graphics command module, shared by its command groups; the 3D
// engine reads gx_graphics and gx_canvas too.
extern gxGraphics* gx_graphics;          // the graphics object of the open mode
extern gxCanvas* gx_canvas;              // the current drawing buffer
extern int gfx_driver;                   // 0-based driver chosen by SetGfxDriver
extern bool gfx_modeset;                 // the program opened a mode of its own
extern uint32_t curr_color;              // given to every new current buffer
extern uint32_t curr_cls_color;          // given to every new current buffer
extern gxFont* curr_font;                // given to every new current buffer
extern bool auto_midhandle;              // new images get their handle in their middle
extern bool tform_filter;                // transformed images are filtered
extern int text_cursor_x, text_cursor_y; // the text console's cursor
extern gxCanvas* input_canvas;           // the text console's scratch canvas, or none
extern std::vector<ModeListEntry> mode_list;

// Frees every image (making the front buffer current first when an image frame is the
// current buffer).
void freeAllImages();

// What the parts of the engine do at every change of graphics mode. The images of this
// module are freed from the start; the 3D world sets its steps when it is built. A step
// left null has nothing to do.
struct GraphicsModeHooks {
    void (*freeImages)() = freeAllImages;
    // Deletes every entity, texture and brush of the 3D world.
    void (*closeWorld3D)() = nullptr;
    // Opens a new, empty 3D world once a 3D mode is open.
    void (*openWorld3D)() = nullptr;
};
extern GraphicsModeHooks graphicsModeHooks;

// The module's steps. Creation opens the 400 x 300 windowed start-up mode.
bool graphics_create();
bool graphics_destroy();
// Registers the module's tables in this order.
void graphics_register(RegisterSymbol callback);

// The module's tables, each in its own order: drivers, modes, Graphics, Graphics3D and
// EndGraphics; gamma, buffers, Flip, VWait and the mode's size; buffers, pixels, drawing
// state and primitives; loading and saving buffers; fonts; images; image collisions;
// the text console and the pointer.
void registerModeCommands(RegisterSymbol callback);
void registerGraphicsObjectCommands(RegisterSymbol callback);
void registerDrawingCommands(RegisterSymbol callback);
void registerBitmapFileCommands(RegisterSymbol callback);
void registerFontCommands(RegisterSymbol callback);
void registerImageCommands(RegisterSymbol callback);
void registerImageCollisionCommands(RegisterSymbol callback);
void registerConsoleCommands(RegisterSymbol callback);

// Makes a buffer current with a fresh drawing state: origin (0, 0), the whole buffer
// as viewport, the current colours and font, the text cursor at its top-left corner.
// With the debug flag set, a buffer the graphics object does not know raises "Buffer
// does not exist".
void setBuffer(gxCanvas* canvas);
// A buffer argument of a command: 0 is the current buffer. With the debug flag set,
// another buffer the graphics object does not know raises "Buffer does not exist".
gxCanvas* bufferArgument(int handle);
// Before every change of mode: closes the 3D world, frees every image and the text
// console's scratch canvas.
void releaseImages();
// Opens the 400 x 300 windowed mode that the program has before it opens its own.
gxGraphics* openStartupMode();
// After every change of mode: white on black in the default font, on the front buffer
// (or the back buffer for 3D).
void adoptGraphics(gxCanvas* buffer);
