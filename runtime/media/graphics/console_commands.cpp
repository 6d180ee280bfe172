#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "media/canvas/canvas.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/graphics/text_console.h"
#include "media/window/gx_runtime.h"

#include <algorithm>

namespace {

// The strings are taken before the console opens: opening may end the program.
void Write(RuntimeString* string) {
    const std::string text = take(string);
    TextConsole console;
    console.write(text);
    console.close();
}

void Print(RuntimeString* string) {
    const std::string text = take(string);
    TextConsole console;
    console.write(text);
    console.newLine();
    console.close();
}

RuntimeString* Input(RuntimeString* prompt) {
    const std::string text = take(prompt);
    TextConsole console;
    const std::string line = console.input(text);
    console.close();
    return new RuntimeString(line);
}

// The cursor may sit on the front buffer's right or bottom edge: the next console
// command scrolls a whole line into view.
void Locate(int x, int y) {
    const gxCanvas* front = gx_graphics->getFrontCanvas();
    text_cursor_x = std::clamp(x, 0, front->getWidth());
    text_cursor_y = std::clamp(y, 0, front->getHeight());
}

void ShowPointer() { gxRuntime::current()->showPointer(true); }
void HidePointer() { gxRuntime::current()->showPointer(false); }

// Registration order is part of the linking interface.
const Command commands[] = {
    {"Write$string", routine<Write>},       {"Print$string=\"\"", routine<Print>},
    {"$Input$prompt=\"\"", routine<Input>}, {"Locate%x%y", routine<Locate>},
    {"ShowPointer", routine<ShowPointer>},  {"HidePointer", routine<HidePointer>},
};

} // namespace

void registerConsoleCommands(RegisterSymbol callback) { registerCommands(callback, commands); }
