/*
 * Holds the graphics module's shared state and the steps around a graphics mode. graphics_create
 * opens the 400 x 300 start-up mode and makes its front buffer current. graphics_destroy releases
 * the images and closes the mode. graphics_register adds every command table. Around a change of
 * mode the order is releaseImages, then opening the mode, then adoptGraphics; adoptGraphics resets
 * the colours and font before setBuffer passes them to the new buffer.
 */
#include "media/graphics/graphics_module.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "media/canvas/canvas.h"
#include "media/graphics/gx_graphics.h"
#include "media/movies/movie_commands.h"
#include "media/window/gx_runtime.h"

gxGraphics* gx_graphics = nullptr;
gxCanvas* gx_canvas = nullptr;
int gfx_driver = 0;
bool gfx_modeset = false;
uint32_t curr_color = 0;
uint32_t curr_cls_color = 0;
gxFont* curr_font = nullptr;
bool auto_midhandle = false;
bool tform_filter = false;
int text_cursor_x = 0, text_cursor_y = 0;
gxCanvas* input_canvas = nullptr;
std::vector<ModeListEntry> mode_list;

GraphicsModeHooks graphicsModeHooks;

namespace {

// The start-up mode, opened at creation and again by EndGraphics.
constexpr int startupWidth = 400;
constexpr int startupHeight = 300;

} // namespace

void setBuffer(gxCanvas* canvas) {
    // verifyCanvas runs only under the debug flag; without the flag, the pointer is used as given.
    if (debugFlag() && !gx_graphics->verifyCanvas(canvas))
        raiseRuntimeError("Buffer does not exist");
    gx_canvas = canvas;
    text_cursor_x = text_cursor_y = 0;
    canvas->setOrigin(0, 0);
    canvas->setViewport(0, 0, canvas->getWidth(), canvas->getHeight());
    canvas->setColor(curr_color);
    canvas->setClsColor(curr_cls_color);
    canvas->setFont(curr_font);
}

gxCanvas* bufferArgument(int handle) {
    if (!handle) return gx_canvas;
    gxCanvas* canvas = objectOfHandle<gxCanvas>(handle);
    if (debugFlag() && !gx_graphics->verifyCanvas(canvas))
        raiseRuntimeError("Buffer does not exist");
    return canvas;
}

void releaseImages() {
    if (graphicsModeHooks.closeWorld3D) graphicsModeHooks.closeWorld3D();
    if (graphicsModeHooks.freeImages) graphicsModeHooks.freeImages();
    // The pointer is cleared after freeing, so a second call finds it null and frees nothing.
    if (input_canvas) gx_graphics->freeCanvas(input_canvas);
    input_canvas = nullptr;
}

void adoptGraphics(gxCanvas* buffer) {
    // The colours and font are set first because setBuffer copies them onto the buffer.
    curr_cls_color = 0;
    curr_color = 0xFFFFFFFF;
    curr_font = gx_graphics->getDefaultFont();
    setBuffer(buffer);
}

gxGraphics* openStartupMode() {
    return openGraphics(gxRuntime::current(), startupWidth, startupHeight, 0, 0, graphicsWindowed);
}

bool graphics_create() {
    input_canvas = nullptr;
    // input_canvas is already null when releaseImages runs, so only the hooks act. Filtering
    // starts on, and the driver choice starts at 0.
    tform_filter = true;
    gfx_driver = 0;
    releaseImages();
    auto_midhandle = false;
    gx_graphics = openStartupMode();
    // On failure gx_graphics stays null, and gx_canvas is left unchanged.
    if (!gx_graphics) return false;
    // false marks the start-up mode as one the program did not open itself.
    gfx_modeset = false;
    adoptGraphics(gx_graphics->getFrontCanvas());
    return true;
}

bool graphics_destroy() {
    releaseImages();
    mode_list.clear();
    // The module's pointers are nulled after closing, because gx_canvas and the default font
    // belong to the closed mode.
    if (gx_graphics) gxRuntime::current()->closeGraphics(gx_graphics);
    gx_graphics = nullptr;
    gx_canvas = nullptr;
    curr_font = nullptr;
    return true;
}

// Registration order is part of the linking interface.
void graphics_register(RegisterSymbol callback) {
    registerModeCommands(callback);
    registerGraphicsObjectCommands(callback);
    registerDrawingCommands(callback);
    registerBitmapFileCommands(callback);
    registerFontCommands(callback);
    registerMovieCommands(callback);
    registerImageCommands(callback);
    registerImageCollisionCommands(callback);
    registerConsoleCommands(callback);
}
