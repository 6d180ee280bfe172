#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/object_handle.h"
#include "media/canvas/canvas.h"
#include "media/canvas/font.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"

namespace {

enum FontStyle : int { fontBold = 1, fontItalic = 2, fontUnderline = 4 };

gxFont* checkedFont(int handle) {
    gxFont* font = objectOfHandle<gxFont>(handle);
    if (debugFlag() && !gx_graphics->verifyFont(font)) raiseRuntimeError("Font does not exist");
    return font;
}

int LoadFont(RuntimeString* name, int height, int bold, int italic, int underline) {
    const int style =
        (bold ? fontBold : 0) | (italic ? fontItalic : 0) | (underline ? fontUnderline : 0);
    return handleOf(gx_graphics->loadFont(take(name), height, style));
}

// Freeing the current font makes the default font current. The default font belongs to
// the mode and stays: a program holds no handle of it, though a freed font's handle can
// name it once it takes over that font's memory.
void FreeFont(int handle) {
    gxFont* font = checkedFont(handle);
    if (font == gx_graphics->getDefaultFont()) return;
    if (font == curr_font) {
        curr_font = gx_graphics->getDefaultFont();
        gx_canvas->setFont(curr_font);
    }
    gx_graphics->freeFont(font);
}

void SetFont(int handle) {
    curr_font = checkedFont(handle);
    gx_canvas->setFont(curr_font);
}

int FontWidth() { return curr_font ? curr_font->getMaxWidth() : 0; }
int FontHeight() { return curr_font ? curr_font->getHeight() : 0; }

int StringWidth(RuntimeString* string) {
    const std::string text = take(string);
    return curr_font ? curr_font->getWidth(text) : 0;
}

// The string is not looked at: every line is one font height.
int StringHeight(RuntimeString* string) {
    delete string;
    return FontHeight();
}

// Registration order is part of the linking interface.
const Command commands[] = {
    {"%LoadFont$fontname%height=12%bold=0%italic=0%underline=0", routine<LoadFont>},
    {"FreeFont%font", routine<FreeFont>},
    {"SetFont%font", routine<SetFont>},
    {"%FontWidth", routine<FontWidth>},
    {"%FontHeight", routine<FontHeight>},
    {"%StringWidth$string", routine<StringWidth>},
    {"%StringHeight$string", routine<StringHeight>},
};

} // namespace

void registerFontCommands(RegisterSymbol callback) { registerCommands(callback, commands); }
