#include "media/graphics/text_console.h"

#include "core/boundary/ex.h"
#include "media/canvas/canvas.h"
#include "media/canvas/font.h"
#include "media/graphics/console_clock.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/graphics/line_editor.h"
#include "media/input/gx_input.h"
#include "media/window/gx_runtime.h"
#include "media/window/message_pump.h"
#include "platform/window/millisecond_clock.h"

namespace {

constexpr int consoleWidth = 400;
constexpr int consoleHeight = 300;

constexpr int blinkPhase = 320;
constexpr int firstRepeatDelay = 280;
constexpr int nextRepeatDelay = 40;
constexpr int pollInterval = 20;

// The console's own window, in place of the start-up mode; the program's handles die
// with the start-up mode as with any change of mode. The text cursor stays where it was:
// the program did not ask for the change, and a Locate before its first console command
// holds in the window of the same size.
void openConsoleWindow() {
    gxRuntime* runtime = gxRuntime::current();
    const int cursorX = text_cursor_x, cursorY = text_cursor_y;
    releaseImages();
    runtime->closeGraphics(gx_graphics);
    gx_canvas = nullptr;
    gx_graphics =
        openGraphics(runtime, consoleWidth, consoleHeight, 0, gfx_driver, graphicsWindowed);
    pump();
    if (!gx_graphics) raiseRuntimeError("Unable to set graphics mode");
    gfx_modeset = true;
    adoptGraphics(gx_graphics->getFrontCanvas());
    text_cursor_x = cursorX;
    text_cursor_y = cursorY;
}

} // namespace

TextConsole::TextConsole() {
    if (!gfx_modeset) openConsoleWindow();
    front_ = gx_graphics->getFrontCanvas();
    front_->getOrigin(&originX_, &originY_);
    front_->getHandle(&handleX_, &handleY_);
    front_->getViewport(&viewportX_, &viewportY_, &viewportWidth_, &viewportHeight_);
    front_->setOrigin(0, 0);
    front_->setHandle(0, 0);
    front_->setViewport(0, 0, front_->getWidth(), front_->getHeight());
    if (front_ != gx_canvas) {
        front_->setFont(curr_font);
        front_->setColor(curr_color);
    }
    scrollToFitALine();
}

void TextConsole::close() {
    front_->setViewport(viewportX_, viewportY_, viewportWidth_, viewportHeight_);
    front_->setHandle(handleX_, handleY_);
    front_->setOrigin(originX_, originY_);
    if (front_ == gx_canvas) front_->setColor(curr_color);
    pump();
}

int TextConsole::lineHeight() const { return curr_font->getHeight(); }

// The picture moves up by exactly what is missing below the text cursor, and the strip
// it leaves takes the clear colour.
void TextConsole::scrollToFitALine() {
    const int height = front_->getHeight();
    const int excess = text_cursor_y + lineHeight() - height;
    if (excess <= 0) return;
    text_cursor_y = height - lineHeight();
    front_->blit(0, 0, front_, 0, excess, front_->getWidth(), height - excess, true);
    front_->setColor(curr_cls_color);
    front_->rect(0, height - excess, front_->getWidth(), excess, true);
    front_->setColor(curr_color);
}

void TextConsole::write(const std::string& text) {
    front_->text(text_cursor_x, text_cursor_y, text);
    text_cursor_x += curr_font->getWidth(text);
}

void TextConsole::newLine() {
    text_cursor_x = 0;
    text_cursor_y += lineHeight();
}

std::string TextConsole::input(const std::string& prompt) {
    if (!prepareInputCanvas()) return "";
    write(prompt);
    // The top half keeps the console line as it was before the edit; each redraw starts
    // from it.
    input_canvas->setFont(curr_font);
    input_canvas->setColor(curr_color);
    input_canvas->blit(0, 0, front_, 0, text_cursor_y, front_->getWidth(), lineHeight(), true);

    LineEditor editor;
    HeldKey held;
    bool finished = false;
    while (!finished) {
        finished = editor.apply(waitForCharacter(editor, held), *curr_font);
        // Also after Enter: the line is left without the cursor's block.
        drawLine(editor.line());
    }
    newLine();
    return editor.line();
}

// A scratch canvas as wide as the front buffer and two lines high: the saved console
// line above, the line being composed below.
bool TextConsole::prepareInputCanvas() {
    const int width = front_->getWidth();
    const int height = 2 * lineHeight();
    if (input_canvas && input_canvas->getWidth() >= width && input_canvas->getHeight() >= height)
        return true;
    if (input_canvas) gx_graphics->freeCanvas(input_canvas);
    input_canvas = gx_graphics->createCanvas(width, height, 0);
    return input_canvas != nullptr;
}

// The held key lives through the whole edit, not one wait: each wait ends with the
// character it repeats, and the next wait repeats it again.
int TextConsole::waitForCharacter(const LineEditor& editor, HeldKey& held) {
    const std::string& line = editor.line();
    const size_t cursor = editor.cursor();
    const std::string under = cursor < line.size() ? line.substr(cursor, 1) : "";
    const int cursorX = text_cursor_x + curr_font->getWidth(line.substr(0, cursor));
    const int cursorWidth = curr_font->getWidth(under.empty() ? "X" : under);

    ConsoleClock& clock = consoleClock();
    const int start = clock.now();
    int phase = -1;
    while (gxRuntime::current()->keepRunning()) {
        const int now = clock.now();
        const int nowPhase = elapsedMilliseconds(start, now) / blinkPhase;
        if (nowPhase != phase) {
            phase = nowPhase;
            drawCursor(cursorX, cursorWidth, under, phase % 2 == 0);
        }
        if (const int character = nextCharacter(held, now)) return character;
        if (!clock.delay(pollInterval)) break;
    }
    return LineEditor::runEnding;
}

// A new press with a character first; otherwise the held key's repeat when it is due.
int TextConsole::nextCharacter(HeldKey& held, int now) {
    gxInput* input = gxRuntime::current()->input();
    if (!input) return 0;
    gxKeyboard* keyboard = input->getKeyboard();
    int pressState = 0;
    if (const int code = keyboard->getKey(pressState)) {
        if (const int character = input->toAscii(code, pressState)) {
            held = HeldKey{code, character, firstRepeatDelay, now};
            return character;
        }
    }
    if (!held.code) return 0;
    if (!keyboard->keyDown(held.code)) {
        held.code = 0;
        return 0;
    }
    if (elapsedMilliseconds(held.repeatTime, now) <= held.repeatDelay) return 0;
    held.repeatTime += held.repeatDelay;
    held.repeatDelay = nextRepeatDelay;
    return held.character;
}

// Shown: a block in the inverse of the clear colour with the character in the clear
// colour. Hidden: the saved console line under the character.
void TextConsole::drawCursor(int x, int width, const std::string& under, bool shown) {
    uint32_t characterColor = curr_color;
    if (shown) {
        front_->setColor(curr_cls_color ^ 0xFFFFFF);
        front_->rect(x, text_cursor_y, width, lineHeight(), true);
        characterColor = curr_cls_color;
    } else {
        front_->blit(x, text_cursor_y, input_canvas, x, 0, width, lineHeight(), true);
    }
    front_->setColor(characterColor);
    front_->text(x, text_cursor_y, under);
}

// The saved console line with the edited line after the prompt, composed below and put
// on the front buffer in one blit.
void TextConsole::drawLine(const std::string& line) {
    const int height = lineHeight();
    input_canvas->blit(0, height, input_canvas, 0, 0, front_->getWidth(), height, true);
    input_canvas->text(text_cursor_x, height, line);
    front_->blit(0, text_cursor_y, input_canvas, 0, height, front_->getWidth(), height, true);
}
