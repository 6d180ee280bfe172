/*
 * Drives the text console through the Print, Write, Locate and Input commands within runAsProgram.
 * Each test reads state inside the run and checks it afterwards. The screen is compared either as
 * letters by the strongest channel or as exact pixels. The first console command opens a 400 x 300
 * window when no graphics mode is set, and the console draws on the front buffer whatever buffer
 * is current. Input reads SDL key events pushed before or during the edit, and ScriptedClock
 * replaces the console's clock so that key repeat, blinking and ending the run happen at exact
 * times.
 */
#include "command_calls.h"
#include "core/boundary/object_handle.h"
#include "media/canvas/canvas.h"
#include "media/graphics/console_clock.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/window/gx_runtime.h"
#include "platform/input/server_keymap.h"
#include "sdl_events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using ::testing::IsEmpty;

namespace {

gxRuntime* runtime() { return gxRuntime::current(); }
gxCanvas* front() { return gx_graphics->getFrontCanvas(); }

using Picture = std::vector<std::string>;

// A rectangle of a canvas as rows of text, one letter a pixel by its strongest channel:
// 'r', 'g', 'b', 'w' (white), '.' (black), '?' anything else. Exact colours differ with
// the desktop's depth; these letters do not.
Picture letters(gxCanvas* canvas, int x, int y, int width, int height) {
    Picture rows;
    // getPixelFast is called only between lock and unlock.
    canvas->lock();
    for (int row = y; row < y + height; ++row) {
        std::string letters;
        for (int column = x; column < x + width; ++column) {
            const uint32_t argb = canvas->getPixelFast(column, row);
            // A channel counts only above 0x80, so 0x80 itself is off.
            const bool r = (argb >> 16 & 0xFF) > 0x80, g = (argb >> 8 & 0xFF) > 0x80,
                       b = (argb & 0xFF) > 0x80;
            const int count = r + g + b;
            // 0xFF00FF00 gives 'g', and 0xFFFFFF00, with two channels on, gives '?'.
            letters += count == 3   ? 'w'
                       : count == 0 ? '.'
                       : count > 1  ? '?'
                       : r          ? 'r'
                       : g          ? 'g'
                                    : 'b';
        }
        rows.push_back(letters);
    }
    canvas->unlock();
    return rows;
}

// The exact pixels of a rectangle.
std::vector<uint32_t> pixels(gxCanvas* canvas, int x, int y, int width, int height) {
    std::vector<uint32_t> values;
    canvas->lock();
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            values.push_back(canvas->getPixelFast(column, row));
    canvas->unlock();
    return values;
}

int count(const Picture& picture, char letter) {
    int n = 0;
    for (const std::string& row : picture)
        for (char c : row) n += c == letter;
    return n;
}

// The parameter named text hides the global text, hence the scope prefix.
int stringWidth(const std::string& text) { return call<int>("StringWidth", ::text(text)); }
int fontHeight() { return call<int>("FontHeight"); }

// A clock that moves only while the console waits, one millisecond a wait, and runs
// what the test planned for each time it reaches. It ends the run once a minute has
// passed, so that an edit that never ends cannot hang the test.
class ScriptedClock final : public ConsoleClock {
public:
    // The clock is installed for the console for as long as it lives, so one is made for each run
    // that needs it.
    ScriptedClock() { setConsoleClock(this); }
    ~ScriptedClock() override { setConsoleClock(nullptr); }

    // A multimap, so several actions can share a time. Equal times run in the order they were
    // planned.
    void at(int time, std::function<void()> action) { plan_.emplace(time, std::move(action)); }

    int now() override { return now_; }
    // Every wait moves the clock one millisecond, whatever length was asked for.
    bool delay(int) override {
        ++now_;
        // Actions due by now run in time order and are erased, so each runs once. An action
        // planned for a time already passed runs at the next wait.
        for (auto due = plan_.begin(); due != plan_.end() && due->first <= now_;) {
            due->second();
            due = plan_.erase(due);
        }
        // At one minute the clock posts an end request, and keepRunning then reports that the run
        // must end.
        if (now_ == limit) runtime()->postMessage(endRequest);
        return runtime()->keepRunning();
    }

private:
    static constexpr int limit = 60000;
    int now_ = 0;
    std::multimap<int, std::function<void()>> plan_;
};

// A key event as a user makes it: a press and release, or one of them alone.
struct KeyEvent {
    SDL_Scancode key;
    // typed makes a press and its release, pressed a press alone, and released a release alone.
    enum { typed, pressed, released } what = typed;
};

// The modifier that SDL finds held while the key is down.
Uint16 sdlModifierOf(SDL_Scancode key) {
    switch (key) {
    case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
    case SDL_SCANCODE_LALT: return KMOD_LALT;
    case SDL_SCANCODE_RALT: return KMOD_RALT;
    default: return KMOD_NONE;
    }
}

// Each event carries the modifiers held then, as SDL's own events do.
void push(const std::vector<KeyEvent>& events) {
    Uint16 held = KMOD_NONE;
    for (const KeyEvent& event : events) {
        // Held modifiers build up, so after a pressed Shift the A's press and release both carry
        // KMOD_LSHIFT.
        if (event.what != KeyEvent::released) {
            held |= sdlModifierOf(event.key);
            pushKey(event.key, true, false, held);
        }
        // A modifier's own release already carries the modifiers without it.
        if (event.what != KeyEvent::pressed) {
            held &= ~sdlModifierOf(event.key);
            pushKey(event.key, false, false, held);
        }
    }
}

// Calls Input with the prompt and returns the edited line through take.
std::string input(const std::string& prompt = "") {
    return take(call<RuntimeString*>("Input", text(prompt)));
}

// The red rectangle is drawn before any console command, in the start-up mode.
TEST(TextConsole, TheFirstPrintOpensAWindowOfItsOwnAndWritesFromTheTop) {
    bool modeSetBefore = true, modeSetAfter = false;
    GraphicsMode mode = noGraphicsMode;
    int clientWidth = 0, clientHeight = 0, lineHeight = 0, width = 0, cursorY = 0;
    int red = 0, green = 0, blue = 0;
    Picture screen;
    std::vector<uint32_t> firstLine, secondLine;
    runAsProgram([&] {
        call("Color", 255, 0, 0);
        call("Rect", 100, 100, 10, 10, 1);
        // There is still no mode before the first Print.
        modeSetBefore = gfx_modeset;
        call("Print", text("Hi"));
        modeSetAfter = gfx_modeset;
        mode = runtime()->graphicsMode();
        runtime()->window().clientSize(clientWidth, clientHeight);
        red = call<int>("ColorRed");
        green = call<int>("ColorGreen");
        blue = call<int>("ColorBlue");
        call("Print", text("Hi"));
        cursorY = text_cursor_y;
        lineHeight = fontHeight();
        width = stringWidth("Hi");
        screen = letters(front(), 0, 0, 400, 300);
        firstLine = pixels(front(), 0, 0, width, lineHeight);
        secondLine = pixels(front(), 0, lineHeight, width, lineHeight);
    });
    EXPECT_FALSE(modeSetBefore);
    EXPECT_TRUE(modeSetAfter);
    EXPECT_EQ(mode, windowedMode);
    EXPECT_EQ(clientWidth, 400);
    EXPECT_EQ(clientHeight, 300);
    // Each channel is at most 255, so the sum is 3 * 255 only for white.
    EXPECT_EQ(red + green + blue, 3 * 255) << "white again in the new mode";
    ASSERT_EQ(screen.size(), 300u);
    EXPECT_EQ(count(screen, 'r'), 0) << "the start-up mode's picture went with it";
    // White pixels inside the two lines are counted and compared with the whole screen's count.
    int inLines = 0;
    for (int y = 0; y < 2 * lineHeight; ++y)
        for (int x = 0; x < width; ++x) inLines += screen[y][x] == 'w';
    EXPECT_GT(inLines, 0);
    EXPECT_EQ(count(screen, 'w'), inLines) << "nothing drawn outside the two lines";
    // The same text one line lower draws the same pixels.
    EXPECT_EQ(firstLine, secondLine) << "the second line one line height lower";
    EXPECT_EQ(cursorY, 2 * lineHeight);
}

// The console's own window is as large as the start-up mode: where the program put the
// text cursor before still holds.
TEST(TextConsole, ALocateBeforeTheFirstConsoleCommandHolds) {
    int lineHeight = 0, width = 0, cursorY = 0;
    bool modeSet = false;
    Picture screen;
    std::vector<uint32_t> first, second;
    runAsProgram([&] {
        // The cursor is placed before any console command opens the window.
        call("Locate", 30, 20);
        call("Print", text("Hi"));
        modeSet = gfx_modeset;
        cursorY = text_cursor_y;
        lineHeight = fontHeight();
        width = stringWidth("Hi");
        call("Locate", 30, 20 + lineHeight);
        call("Print", text("Hi"));
        screen = letters(front(), 0, 0, 400, 300);
        first = pixels(front(), 30, 20, width, lineHeight);
        second = pixels(front(), 30, 20 + lineHeight, width, lineHeight);
    });
    EXPECT_TRUE(modeSet);
    EXPECT_EQ(cursorY, 20 + lineHeight);
    EXPECT_EQ(first, second);
    int inLines = 0;
    for (int y = 20; y < 20 + 2 * lineHeight; ++y)
        for (int x = 30; x < 30 + width; ++x) inLines += screen[y][x] == 'w';
    EXPECT_GT(inLines, 0);
    EXPECT_EQ(count(screen, 'w'), inLines);
}

// Under the program's own mode, Print neither changes the mode nor clears: the 10 x 10 red
// rectangle keeps all 100 pixels.
TEST(TextConsole, KeepsTheProgramsModeAndOpensItsOwnAgainAfterEndGraphics) {
    int width = 0, redAfterPrint = 0, redAfterEnd = -1;
    bool modeSetAfterEnd = true, modeSetAfterPrint = false;
    runAsProgram([&] {
        call("Graphics", 320, 200, 0, 2);
        call("Color", 255, 0, 0);
        call("Rect", 100, 100, 10, 10, 1);
        call("Print", text("x"));
        width = call<int>("GraphicsWidth");
        redAfterPrint = count(letters(front(), 100, 100, 10, 10), 'r');
        // After EndGraphics there is no mode, so the next Print opens the console's window again,
        // clearing the red.
        call("EndGraphics");
        modeSetAfterEnd = gfx_modeset;
        call("Color", 255, 0, 0);
        call("Rect", 100, 100, 10, 10, 1);
        call("Print", text("x"));
        modeSetAfterPrint = gfx_modeset;
        redAfterEnd = count(letters(front(), 100, 100, 10, 10), 'r');
    });
    EXPECT_EQ(width, 320);
    EXPECT_EQ(redAfterPrint, 100);
    EXPECT_FALSE(modeSetAfterEnd);
    EXPECT_TRUE(modeSetAfterPrint);
    EXPECT_EQ(redAfterEnd, 0);
}

// A red bar at rows 100 to 102 and a green one at rows 0 to 4 of column 390 and the
// next four; the cursor placed so that the next line misses five rows.
TEST(TextConsole, ScrollingMovesThePictureUpByExactlyTheOverflow) {
    int lineHeight = 0, cursorY = 0;
    Picture column, bottom;
    runAsProgram([&] {
        call("Write", text(""));
        lineHeight = fontHeight();
        call("ClsColor", 0, 0, 255);
        call("Color", 255, 0, 0);
        call("Rect", 390, 100, 5, 3, 1);
        call("Color", 0, 255, 0);
        call("Rect", 390, 0, 5, 5, 1);
        call("Color", 255, 255, 255);
        // The next line would end 5 rows below the bottom. Write of an empty string scrolls
        // anyway: red moves from 100 to 95, green leaves the top, and the 5 freed rows take the
        // ClsColor blue. No Cls was issued, so the rest stays black.
        call("Locate", 0, 300 - lineHeight + 5);
        call("Write", text(""));
        cursorY = text_cursor_y;
        column = letters(front(), 392, 0, 1, 300);
        bottom = letters(front(), 0, 294, 400, 6);
    });
    Picture expected(300, ".");
    for (int y = 95; y < 98; ++y) expected[y] = "r";
    for (int y = 295; y < 300; ++y) expected[y] = "b";
    EXPECT_EQ(column, expected);
    // Row 294 is the last one moved, and rows 295 to 299 are the cleared blue strip.
    const Picture strip = {std::string(400, '.'), std::string(400, 'b'), std::string(400, 'b'),
                           std::string(400, 'b'), std::string(400, 'b'), std::string(400, 'b')};
    EXPECT_EQ(bottom, strip);
    EXPECT_EQ(cursorY, 300 - lineHeight);
}

TEST(TextConsole, ThePrintAfterAFullWindowScrollsByTheOverflowAndClearsTheStrip) {
    int lineHeight = 0, lines = 0, cursorBefore = 0, cursorAfter = 0, lastWidth = 0;
    std::vector<uint32_t> before, after;
    Picture strip;
    runAsProgram([&] {
        lineHeight = fontHeight();
        // lines is the number of whole lines that fit in 300 rows.
        lines = 300 / lineHeight;
        call("Write", text(""));
        call("ClsColor", 0, 0, 255);
        for (int k = 0; k < lines; ++k) call("Print", text("line " + std::to_string(k)));
        cursorBefore = text_cursor_y;
        before = pixels(front(), 0, 0, 400, 300);
        call("Print", text("last"));
        cursorAfter = text_cursor_y;
        lastWidth = stringWidth("last");
        after = pixels(front(), 0, 0, 400, 300);
        strip = letters(front(), lastWidth, 0, 400 - lastWidth, 300);
    });
    ASSERT_GT(lineHeight, 0);
    // The line after a full window overflows by excess rows. With a 13-row font, lines is 23 and
    // excess is 24 * 13 - 300 = 12.
    const int excess = (lines + 1) * lineHeight - 300;
    ASSERT_GT(excess, 0);
    EXPECT_EQ(cursorBefore, lines * lineHeight) << "no scroll before a line is needed";
    EXPECT_EQ(cursorAfter, 300);
    const size_t kept = size_t(300 - lineHeight) * 400;
    ASSERT_EQ(after.size(), before.size());
    // The first 300 - lineHeight rows after the scroll equal the rows from excess onward before
    // it.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + kept, before.begin() + excess * 400))
        << "everything above the new line moved up by " << excess << " rows";
    // The freed rows right of "last" hold only the ClsColor blue.
    for (int y = 300 - excess; y < 300; ++y)
        EXPECT_EQ(strip[y], std::string(400 - lastWidth, 'b')) << "row " << y;
}

TEST(TextConsole, LocateClampsToTheFrontBufferAndTheNextCommandScrollsALineIntoView) {
    struct Case {
        int x, y, expectedX, expectedY;
    };
    // Locate clamps x to 0 through 400 and y to 0 through 300, both ends included.
    const Case cases[] = {
        {-5, 10000, 0, 300}, {10000, -3, 400, 0}, {7, 9, 7, 9}, {400, 300, 400, 300}};
    std::vector<std::pair<int, int>> located;
    int lineHeight = 0, cursorY = 0, afterSetBufferX = -1, afterSetBufferY = -1;
    Picture column;
    runAsProgram([&] {
        lineHeight = fontHeight();
        for (const Case& c : cases) {
            call("Locate", c.x, c.y);
            located.emplace_back(text_cursor_x, text_cursor_y);
        }
        call("Write", text(""));
        call("Color", 255, 0, 0);
        call("Rect", 390, 100, 5, 1, 1);
        // At y 300 a whole line is missing, so the next Write scrolls by lineHeight. Red at row
        // 100 moves to 100 - lineHeight.
        call("Locate", -5, 10000);
        call("Write", text(""));
        cursorY = text_cursor_y;
        column = letters(front(), 392, 0, 1, 300);
        call("SetBuffer", call<int>("FrontBuffer"));
        afterSetBufferX = text_cursor_x;
        afterSetBufferY = text_cursor_y;
    });
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(located[k], std::make_pair(cases[k].expectedX, cases[k].expectedY))
            << cases[k].x << ", " << cases[k].y;
    }
    EXPECT_EQ(cursorY, 300 - lineHeight);
    Picture expected(300, ".");
    expected[100 - lineHeight] = "r";
    EXPECT_EQ(column, expected);
    // SetBuffer puts the cursor back at (0, 0).
    EXPECT_EQ(afterSetBufferX, 0);
    EXPECT_EQ(afterSetBufferY, 0);
}

TEST(TextConsole, WriteStaysOnTheLineAndALongLineIsCutNotWrapped) {
    int lineHeight = 0, width = 0, cursorX = 0, cursorY = -1, longCursorX = 0, longWidth = 0;
    std::vector<uint32_t> written, printed;
    Picture screen;
    const std::string longLine(200, 'W');
    runAsProgram([&] {
        lineHeight = fontHeight();
        width = stringWidth("abcd");
        call("Write", text("ab"));
        call("Write", text("cd"));
        cursorX = text_cursor_x;
        cursorY = text_cursor_y;
        // The empty Print ends the Write line, so "abcd" prints on the second line.
        call("Print", text(""));
        call("Print", text("abcd"));
        written = pixels(front(), 0, 0, width, lineHeight);
        printed = pixels(front(), 0, lineHeight, width, lineHeight);
        call("Cls");
        call("Locate", 0, 0);
        // 200 Ws reach past the 400-pixel width, and the cursor moves by the full width.
        call("Write", text(longLine));
        longCursorX = text_cursor_x;
        longWidth = stringWidth(longLine);
        call("Write", text("more"));
        screen = letters(front(), 0, 0, 400, 300);
    });
    EXPECT_EQ(cursorX, width);
    EXPECT_EQ(cursorY, 0);
    EXPECT_EQ(written, printed) << "two writes draw as one print";
    EXPECT_GT(longCursorX, 400);
    EXPECT_EQ(longCursorX, longWidth);
    int inFirstLine = 0;
    // Braces wrap a single row as a Picture for count.
    for (int y = 0; y < lineHeight; ++y) inFirstLine += count({screen[y]}, 'w');
    EXPECT_GT(count({screen[lineHeight / 2]}, 'w'), 0);
    EXPECT_EQ(count(screen, 'w'), inFirstLine) << "nothing wrapped onto the next lines";
}

TEST(TextConsole, DrawsOnTheFrontBufferAndLeavesTheBuffersStateAsItWas) {
    int originX = 0, originY = 0, viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    int lineHeight = 0, width = 0;
    Picture printed, written;
    int otherOriginX = 0, otherOriginY = 0, otherRed = 0, otherGreen = 0;
    bool otherStillCurrent = false;
    Picture otherPixels;
    runAsProgram([&] {
        lineHeight = fontHeight();
        width = stringWidth("WW");
        call("Write", text(""));
        // Origin and viewport are set on the front buffer, which is current.
        call("Origin", 100, 100);
        call("Viewport", 50, 50, 100, 100);
        // Print draws at (0, 0) regardless of origin and viewport, and leaves both as they were.
        call("Print", text("WW"));
        front()->getOrigin(&originX, &originY);
        front()->getViewport(&viewX, &viewY, &viewW, &viewH);
        printed = letters(front(), 0, 0, width, lineHeight);

        // A 16 x 16 canvas made current by its handle, for a Write with another buffer current.
        gxCanvas* other = gx_graphics->createCanvas(16, 16, 0);
        call("SetBuffer", handleOf(other));
        call("Color", 0, 255, 0);
        call("Origin", 2, 3);
        call("Write", text("WW"));
        // Write draws on the front but leaves this canvas current, with its own origin and colour.
        otherStillCurrent = gx_canvas == other;
        other->getOrigin(&otherOriginX, &otherOriginY);
        otherRed = call<int>("ColorRed");
        otherGreen = call<int>("ColorGreen");
        otherPixels = letters(other, 0, 0, 16, 16);
        written = letters(front(), 0, 0, width, lineHeight);
    });
    EXPECT_EQ(originX, 100);
    EXPECT_EQ(originY, 100);
    EXPECT_EQ(viewX, 50);
    EXPECT_EQ(viewY, 50);
    EXPECT_EQ(viewW, 100);
    EXPECT_EQ(viewH, 100);
    EXPECT_GT(count(printed, 'w'), 0) << "the print at (0, 0), outside the viewport";
    EXPECT_GT(count(written, 'g'), 0) << "the write in the current colour, on the front";
    EXPECT_TRUE(otherStillCurrent);
    EXPECT_EQ(otherOriginX, 2);
    EXPECT_EQ(otherOriginY, 3);
    EXPECT_EQ(otherRed, 0);
    EXPECT_EQ(otherGreen, 255);
    EXPECT_EQ(otherPixels, Picture(16, std::string(16, '.')));
}

TEST(TextConsole, InputEditsTheLine) {
    using K = KeyEvent;
    struct Case {
        const char* keys;
        std::vector<KeyEvent> events;
        std::string line;
    };
    // Delete removes the character after the cursor and Backspace the one before. Escape clears
    // the line. Right at the end and Backspace at the start do nothing. With Shift, A and 2 type
    // "A@".
    const Case cases[] = {
        {"a b c, Left, Left, Delete, Enter",
         {{SDL_SCANCODE_A},
          {SDL_SCANCODE_B},
          {SDL_SCANCODE_C},
          {SDL_SCANCODE_LEFT},
          {SDL_SCANCODE_LEFT},
          {SDL_SCANCODE_DELETE},
          {SDL_SCANCODE_RETURN}},
         "ac"},
        {"a b, Home, x, Enter",
         {{SDL_SCANCODE_A},
          {SDL_SCANCODE_B},
          {SDL_SCANCODE_HOME},
          {SDL_SCANCODE_X},
          {SDL_SCANCODE_RETURN}},
         "xab"},
        {"a b, Escape, c, Enter",
         {{SDL_SCANCODE_A},
          {SDL_SCANCODE_B},
          {SDL_SCANCODE_ESCAPE},
          {SDL_SCANCODE_C},
          {SDL_SCANCODE_RETURN}},
         "c"},
        {"a b c, Backspace, Left, Left, Backspace, End, d, Enter",
         {{SDL_SCANCODE_A},
          {SDL_SCANCODE_B},
          {SDL_SCANCODE_C},
          {SDL_SCANCODE_BACKSPACE},
          {SDL_SCANCODE_LEFT},
          {SDL_SCANCODE_LEFT},
          {SDL_SCANCODE_BACKSPACE},
          {SDL_SCANCODE_END},
          {SDL_SCANCODE_D},
          {SDL_SCANCODE_RETURN}},
         "abd"},
        {"a, Right, Left, b, End, Delete, Enter",
         {{SDL_SCANCODE_A},
          {SDL_SCANCODE_RIGHT},
          {SDL_SCANCODE_LEFT},
          {SDL_SCANCODE_B},
          {SDL_SCANCODE_END},
          {SDL_SCANCODE_DELETE},
          {SDL_SCANCODE_RETURN}},
         "ba"},
        {"a, F1, Insert, Up, b, Enter: keys that print nothing are ignored",
         {{SDL_SCANCODE_A},
          {SDL_SCANCODE_F1},
          {SDL_SCANCODE_INSERT},
          {SDL_SCANCODE_UP},
          {SDL_SCANCODE_B},
          {SDL_SCANCODE_RETURN}},
         "ab"},
        {"Shift held, a, 2, Enter",
         {{SDL_SCANCODE_LSHIFT, K::pressed},
          {SDL_SCANCODE_A},
          {SDL_SCANCODE_2},
          {SDL_SCANCODE_RETURN}},
         "A@"},
        {"Enter alone", {{SDL_SCANCODE_RETURN}}, ""},
    };
    // Each case gets a new clock and run. All events are queued before Input starts, so it reads
    // them in order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedClock clock;
        std::string line = "(none)";
        int cursorX = -1, cursorY = -1, lineHeight = 0;
        runAsProgram([&] {
            push(c.events);
            line = input();
            cursorX = text_cursor_x;
            cursorY = text_cursor_y;
            lineHeight = fontHeight();
        });
        EXPECT_EQ(line, c.line);
        // After Enter the cursor is at the start of the next line.
        EXPECT_EQ(cursorX, 0);
        EXPECT_EQ(cursorY, lineHeight);
    }
}

// The edited line stays on the screen after the prompt, as a print of both would draw
// it, with no trace of the cursor's block.
TEST(TextConsole, InputLeavesThePromptAndTheLineOnTheScreen) {
    ScriptedClock clock;
    std::string line;
    int lineHeight = 0;
    std::vector<uint32_t> edited, printed;
    runAsProgram([&] {
        // The prompt and line start at x 30. The Print below starts there one line lower, and full
        // 400-pixel rows are compared, so no cursor block may remain.
        call("Locate", 30, 0);
        push({{SDL_SCANCODE_A},
              {SDL_SCANCODE_B},
              {SDL_SCANCODE_C},
              {SDL_SCANCODE_LEFT},
              {SDL_SCANCODE_LEFT},
              {SDL_SCANCODE_DELETE},
              {SDL_SCANCODE_RETURN}});
        line = input("? ");
        call("Locate", 30, call<int>("FontHeight"));
        call("Print", text("? ac"));
        lineHeight = fontHeight();
        edited = pixels(front(), 0, 0, 400, lineHeight);
        printed = pixels(front(), 0, lineHeight, 400, lineHeight);
    });
    EXPECT_EQ(line, "ac");
    EXPECT_EQ(edited, printed);
}

TEST(TextConsole, AHeldKeyRepeatsAfter280MillisecondsThenEvery40) {
    struct Case {
        int releasedAt;
        const char* line;
    };
    // A release at 281 leaves one a and at 282 two: the repeats land at 282, 322, 362 and 402, so
    // a release at 401 still gives four.
    const Case cases[] = {{281, "a"},   {282, "aa"},   {321, "aa"},
                          {322, "aaa"}, {362, "aaaa"}, {401, "aaaa"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        ScriptedClock clock;
        // The release of A and the whole Enter come at the same time, after A has been held since
        // before the edit.
        clock.at(c.releasedAt, [] {
            pushKey(SDL_SCANCODE_A, false);
            pushKey(SDL_SCANCODE_RETURN, true);
            pushKey(SDL_SCANCODE_RETURN, false);
        });
        std::string line;
        runAsProgram([&] {
            pushKey(SDL_SCANCODE_A, true);
            line = input();
        });
        EXPECT_EQ(line, c.line);
    }
}

// A key pressed with Shift, held on after Shift went up, repeats the character that it
// typed.
TEST(TextConsole, AHeldKeyRepeatsWhatItsPressTyped) {
    ScriptedClock clock;
    // Shift goes up at 100 while A stays down, and A is released at 340.
    clock.at(100, [] { pushKey(SDL_SCANCODE_LSHIFT, false); });
    clock.at(340, [] {
        pushKey(SDL_SCANCODE_A, false);
        pushKey(SDL_SCANCODE_RETURN, true);
        pushKey(SDL_SCANCODE_RETURN, false);
    });
    std::string line;
    runAsProgram([&] {
        push({{SDL_SCANCODE_LSHIFT, KeyEvent::pressed}, {SDL_SCANCODE_A, KeyEvent::pressed}});
        line = input();
    });
    EXPECT_EQ(line, "AAA") << "taken at 1 after Shift's press, repeated at 282 and 322";
}

// A new press while a key is held takes over the repeat.
TEST(TextConsole, TheLastKeyPressedRepeats) {
    ScriptedClock clock;
    // B is pressed at 100 and never released before 382. A's repeat stops, and B's first repeat
    // comes 281 later, at 381.
    clock.at(100, [] { pushKey(SDL_SCANCODE_B, true); });
    clock.at(382, [] {
        pushKey(SDL_SCANCODE_A, false);
        pushKey(SDL_SCANCODE_B, false);
        pushKey(SDL_SCANCODE_RETURN, true);
        pushKey(SDL_SCANCODE_RETURN, false);
    });
    std::string line;
    runAsProgram([&] {
        pushKey(SDL_SCANCODE_A, true);
        line = input();
    });
    EXPECT_EQ(line, "abb") << "b at 100 and again at 381";
}

// A key's press as an X server sends it, or its release; at a time of the console's clock,
// 0 before the edit begins.
struct ServerKeyChange {
    int time;
    unsigned keyCode;
    bool press;
};

// Keys typed through the X server's keymap with its dead keys and Compose sequences: a
// held key's repeats type what its press typed, whatever sequence went on or began
// meanwhile. The test script runs this on a private X server with the layout us, variant
// intl, and Compose on the right Alt key, in en_US.UTF-8.
TEST(TextConsoleOnAnXServer, AHeldKeyRepeatsWhatItsPressComposed) {
    // X keycodes for the keys named, under the layout the comment above gives.
    constexpr unsigned apostrophe = 48, a = 38, c = 54, e = 26, o = 32, rightAlt = 108;
    constexpr unsigned enter = 36;
    struct Case {
        const char* what;
        std::vector<ServerKeyChange> changes;
        const char* line;
    };
    const Case cases[] = {
        {"e held after a dead acute: taken at 1, repeated at 282 and 322",
         {{0, apostrophe, true}, {0, apostrophe, false}, {0, e, true}, {340, e, false}},
         "\xE9\xE9\xE9"},
        {"a held while Compose is tapped, then o and c",
         {{0, a, true},
          {100, rightAlt, true},
          {100, rightAlt, false},
          {340, a, false},
          {340, o, true},
          {340, o, false},
          {340, c, true},
          {340, c, false}},
         "aaa\xA9"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ScriptedClock clock;
        // Changes at time 0 are pushed inside the run once the window has the focus. Later ones go
        // through the clock.
        for (const ServerKeyChange& change : k.changes)
            if (change.time)
                clock.at(change.time, [=] { pushServerKey(change.keyCode, change.press); });
        // Enter is planned after the last change at the same time, so it follows those changes.
        const int last = k.changes.back().time;
        clock.at(last, [] {
            pushServerKey(enter, true);
            pushServerKey(enter, false);
        });
        std::string line;
        bool onTheServer = false;
        runAsProgram([&] {
            // The keys come once the window has the focus, whose arrival lets go of the keys
            // that the server does not hold.
            call("Write", text(""));
            // keepRunning handles the window's events while waiting for the focus.
            while (!SDL_GetKeyboardFocus()) {
                runtime()->keepRunning();
                SDL_Delay(10);
            }
            // Recorded here and asserted after the run, so a missing keymap fails the case
            // clearly.
            onTheServer = windowServerKeymap() != nullptr;
            for (const ServerKeyChange& change : k.changes)
                if (!change.time) pushServerKey(change.keyCode, change.press);
            line = input();
        });
        ASSERT_TRUE(onTheServer) << "no keymap of an X server";
        EXPECT_EQ(line, k.line);
    }
}

// The block of the cursor, shown first, for 320 ms each way.
TEST(TextConsole, TheCursorBlinksEvery320Milliseconds) {
    ScriptedClock clock;
    std::map<int, Picture> cells;
    int lineHeight = 0, xWidth = 0, aWidth = 0;
    // Samples on both sides of 320 and 640: shown at 1 and 319, hidden at 321 and 639, shown again
    // at 641.
    const int endSamples[] = {1, 319, 321, 639, 641};
    // time is captured by value, so each action stores under its own time.
    for (int time : endSamples)
        clock.at(time, [&, time] { cells[time] = letters(front(), 0, 0, xWidth, lineHeight); });
    // Then an a, the cursor back onto it, and the block over the a.
    clock.at(700, [] {
        pushKey(SDL_SCANCODE_A, true);
        pushKey(SDL_SCANCODE_A, false);
        pushKey(SDL_SCANCODE_LEFT, true);
        pushKey(SDL_SCANCODE_LEFT, false);
    });
    Picture shownOverA, hiddenOverA;
    // 702 falls in a shown phase and 1030 in a hidden one.
    clock.at(702, [&] { shownOverA = letters(front(), 0, 0, aWidth, lineHeight); });
    clock.at(1030, [&] { hiddenOverA = letters(front(), 0, 0, aWidth, lineHeight); });
    clock.at(1100, [] {
        pushKey(SDL_SCANCODE_RETURN, true);
        pushKey(SDL_SCANCODE_RETURN, false);
    });
    std::string line;
    runAsProgram([&] {
        lineHeight = fontHeight();
        xWidth = stringWidth("X");
        aWidth = stringWidth("a");
        line = input();
    });
    EXPECT_EQ(line, "a");
    // The block is as wide as an X and one line high.
    const Picture block(lineHeight, std::string(xWidth, 'w'));
    const Picture empty(lineHeight, std::string(xWidth, '.'));
    EXPECT_EQ(cells[1], block);
    EXPECT_EQ(cells[319], block);
    EXPECT_EQ(cells[321], empty);
    EXPECT_EQ(cells[639], empty);
    EXPECT_EQ(cells[641], block);

    // Shown, the a is the block's hole; hidden, it is white on black.
    ASSERT_EQ(shownOverA.size(), size_t(lineHeight));
    ASSERT_EQ(hiddenOverA.size(), size_t(lineHeight));
    EXPECT_GT(count(hiddenOverA, 'w'), 0);
    EXPECT_EQ(count(hiddenOverA, 'w') + count(hiddenOverA, '.'), lineHeight * aWidth);
    // Shown over the a, the block inverts the cell: each pixel is white exactly where the hidden
    // picture is black.
    for (int y = 0; y < lineHeight; ++y)
        for (int x = 0; x < aWidth; ++x)
            EXPECT_EQ(shownOverA[y][x] == 'w', hiddenOverA[y][x] == '.') << x << "," << y;
}

TEST(TextConsole, InputKeepsItsScratchCanvasUntilATallerFontNeedsAnother) {
    ScriptedClock clock;
    int firstHeight = 0, keptHeight = 0, tallerHeight = 0, lineHeight = 0, tallLineHeight = 0;
    std::string tallLine;
    runAsProgram([&] {
        lineHeight = fontHeight();
        push({{SDL_SCANCODE_RETURN}});
        input();
        // The scratch canvas is two line heights tall.
        firstHeight = input_canvas->getHeight();
        push({{SDL_SCANCODE_RETURN}});
        input();
        keptHeight = input_canvas->getHeight();
        // A font three times as tall forces a new canvas of twice the new height.
        call("SetFont", call<int>("LoadFont", text("courier"), 3 * lineHeight, 0, 0, 0));
        tallLineHeight = fontHeight();
        push({{SDL_SCANCODE_Q}, {SDL_SCANCODE_RETURN}});
        tallLine = input();
        tallerHeight = input_canvas->getHeight();
    });
    EXPECT_EQ(firstHeight, 2 * lineHeight);
    EXPECT_EQ(keptHeight, 2 * lineHeight);
    EXPECT_GT(tallLineHeight, lineHeight);
    EXPECT_EQ(tallerHeight, 2 * tallLineHeight);
    EXPECT_EQ(tallLine, "q");
}

// An end request is posted before each command, and the command must end the program at once, with
// no event or message.
TEST(TextConsole, CommandsEndTheProgramSilentlyWhenTheRunMustEnd) {
    const std::vector<std::function<void()>> commands = {
        [] { call("Print", text("x")); },
        [] { call("Write", text("x")); },
        [] { input(); },
    };
    for (size_t k = 0; k < commands.size(); ++k) {
        SCOPED_TRACE(k);
        ScriptedClock clock;
        bool returned = false;
        const std::vector<std::string> events = runAsProgram([&] {
            runtime()->postMessage(endRequest);
            commands[k]();
            returned = true;
        });
        // The command never returned to the program.
        EXPECT_FALSE(returned);
        EXPECT_THAT(events, IsEmpty());
    }
}

TEST(TextConsole, InputEndsTheProgramSilentlyWhenTheRunEndsWhileItWaits) {
    ScriptedClock clock;
    // The run is ended at 50 while Input waits with "a" typed.
    clock.at(50, [] { runtime()->postMessage(endRequest); });
    bool returned = false;
    const std::vector<std::string> events = runAsProgram([&] {
        push({{SDL_SCANCODE_A}});
        input();
        returned = true;
    });
    EXPECT_FALSE(returned);
    EXPECT_THAT(events, IsEmpty());
}

TEST(TextConsole, PointerCommandsHideAndShowThePointerOverTheWindow) {
    bool hidden = false, shown = false;
    runAsProgram([&] {
        call("HidePointer");
        // The motion over the window, handled by keepRunning, updates the pointer's visibility.
        pushMotion(10, 10);
        runtime()->keepRunning();
        hidden = !runtime()->cursor().visible();
        call("ShowPointer");
        pushMotion(10, 10);
        runtime()->keepRunning();
        shown = runtime()->cursor().visible();
    });
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(shown);
}

} // namespace
