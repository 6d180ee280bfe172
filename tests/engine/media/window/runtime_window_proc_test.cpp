/*
 * Tests how gxRuntime handles the SDL window, key and mouse events that the sdl_events.h helpers
 * push. Pushed events are handled only when pump() calls keepRunning, so each check comes after a
 * pump. WindowProcedure opens an input object for the events to land in and installs answerBox as
 * the message box hook. FullScreen also opens 640x480 graphics without the windowed flag. The
 * checks cover the engine key codes in the keyboard's hits and down arrays, mouse axes scaled and
 * clamped to the graphics mode, pointer capture, cursor visibility, and suspending on focus loss
 * or Alt-Tab in full screen.
 */
#include "media/graphics/gx_graphics.h"
#include "media/input/gx_input.h"
#include "media/window/gx_runtime.h"
#include "runtime_fixture.h"
#include "sdl_events.h"

#include <gmock/gmock.h>

#include <numeric>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Both are shared with answerBox. A test that changes boxAnswer puts it back to Ok before it ends.
std::vector<std::string> boxes;
MessageBoxAnswer boxAnswer = MessageBoxAnswer::Ok;

// The "|ok-cancel" suffix lets a test tell a quit prompt from a plain box.
MessageBoxAnswer answerBox(const char* caption, const char* text, MessageBoxStyle style) {
    boxes.push_back(std::string(caption) + "|" + text +
                    (style == MessageBoxStyle::WarningOkCancel ? "|ok-cancel" : ""));
    return boxAnswer;
}

class WindowProcedure : public OpenRuntime {
protected:
    void SetUp() override {
        // The base SetUp must run first so that runtime_ exists for openInput. An ASSERT failure
        // here ends the test before its body runs.
        OpenRuntime::SetUp();
        boxes.clear();
        setMessageBoxHook(answerBox);
        input_ = runtime_->openInput(0);
        ASSERT_NE(input_, nullptr);
    }

    // Handles every queued event in one call. A false result, meaning the run ended, fails the
    // test.
    void pump() { ASSERT_TRUE(runtime_->keepRunning()); }

    // Adds up the press counts of every key. For example, one press of A and nothing else gives 1.
    int keyboardHits() const {
        const gxDevice* keyboard = input_->getKeyboard();
        return std::accumulate(std::begin(keyboard->hits), std::end(keyboard->hits), 0);
    }

    gxInput* input_ = nullptr;
};

struct ClosePromptCase {
    const char* prompt;
    MessageBoxAnswer answer;
    bool keepsRunning;
    std::vector<std::string> boxes;
};

// Each case closes and reopens the runtime, so an end request from the previous case does not
// carry over. With an empty prompt the close ends the run and shows no box. With a prompt, an
// Ok/Cancel box captioned with the title is shown, and only Cancel keeps the run going.
TEST_F(WindowProcedure, ClosingTheWindowEndsTheRunUnlessThePromptIsCancelled) {
    const ClosePromptCase cases[] = {
        {"", MessageBoxAnswer::Ok, false, {}},
        {"Really quit?", MessageBoxAnswer::Cancel, true, {"My Game|Really quit?|ok-cancel"}},
        {"Really quit?", MessageBoxAnswer::Ok, false, {"My Game|Really quit?|ok-cancel"}},
    };
    for (const ClosePromptCase& c : cases) {
        SCOPED_TRACE(c.prompt);
        gxRuntime::closeRuntime(runtime_);
        runtime_ = gxRuntime::openRuntime(nullptr, "", &debugger_);
        boxes.clear();
        boxAnswer = c.answer;
        runtime_->setAppTitle("My Game", c.prompt);
        EXPECT_EQ(runtime_->window().title(), "My Game");
        pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        EXPECT_EQ(runtime_->keepRunning(), c.keepsRunning);
        EXPECT_EQ(boxes, c.boxes);
    }
    boxAnswer = MessageBoxAnswer::Ok;
}

TEST_F(WindowProcedure, KeyPressesReachTheInputAsEngineKeyCodes) {
    // The test expects A at code 30 and keypad Enter at 156. Releasing a key clears its down entry
    // but leaves its hit count.
    pushKey(SDL_SCANCODE_A, true);
    pushKey(SDL_SCANCODE_KP_ENTER, true);
    pump();
    EXPECT_EQ(input_->getKeyboard()->hits[30], 1);
    EXPECT_EQ(input_->getKeyboard()->hits[156], 1);
    EXPECT_EQ(input_->getKeyboard()->down[156], 1);
    pushKey(SDL_SCANCODE_KP_ENTER, false);
    pump();
    EXPECT_EQ(input_->getKeyboard()->down[156], 0);
}

TEST_F(WindowProcedure, AutoRepeatsAndKeysWithoutAScanCodeNeverReachTheInput) {
    pushKey(SDL_SCANCODE_A, true);
    // The third argument marks an auto-repeat, and repeats are dropped. F24 has no engine code, so
    // neither its press nor its release counts. That leaves A's one hit and one queued code.
    pushKey(SDL_SCANCODE_A, true, true);
    pushKey(SDL_SCANCODE_A, true, true);
    pushKey(SDL_SCANCODE_F24, true);
    pushKey(SDL_SCANCODE_F24, false);
    pump();
    EXPECT_EQ(input_->getKeyboard()->hits[30], 1);
    EXPECT_EQ(keyboardHits(), 1);
    EXPECT_EQ(input_->getKeyboard()->put, 1) << "one code queued";
}

TEST_F(WindowProcedure, KeysReleasedWhileAltIsHeldAreUp) {
    pushKey(SDL_SCANCODE_LALT, true, false, KMOD_LALT);
    pushKey(SDL_SCANCODE_ESCAPE, true, false, KMOD_LALT);
    pushKey(SDL_SCANCODE_TAB, true, false, KMOD_LALT);
    pushKey(SDL_SCANCODE_A, true, false, KMOD_LALT);
    pump();
    // The four codes are those of the pushed keys in order: LAlt, Escape, Tab and A. All of them
    // go down even while Alt is held.
    for (const int code : {56, 1, 15, 30}) EXPECT_EQ(input_->getKeyboard()->down[code], 1) << code;
    pushKey(SDL_SCANCODE_ESCAPE, false, false, KMOD_LALT);
    pushKey(SDL_SCANCODE_TAB, false, false, KMOD_LALT);
    pushKey(SDL_SCANCODE_A, false, false, KMOD_LALT);
    pushKey(SDL_SCANCODE_LALT, false);
    pump();
    for (const int code : {56, 1, 15, 30}) EXPECT_EQ(input_->getKeyboard()->down[code], 0) << code;
    EXPECT_EQ(input_->getKeyboard()->hits[56], 1) << "Alt itself is an ordinary key";
    // In a window, Alt-Tab records no suspend.
    EXPECT_THAT(debugger_.events, IsEmpty()) << "Alt-Tab suspends only in full screen";
}

TEST_F(WindowProcedure, LosingTheFocusInAWindowResetsTheInput) {
    // In a window, focus loss clears both down and hits but does not suspend.
    pushKey(SDL_SCANCODE_A, true);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pump();
    EXPECT_EQ(input_->getKeyboard()->down[30], 0);
    EXPECT_EQ(keyboardHits(), 0);
    EXPECT_THAT(debugger_.events, IsEmpty());
}

TEST_F(WindowProcedure, MouseMovesNeedAGraphicsModeAndStayInsideIt) {
    pushMotion(50, 60);
    pump();
    // Without graphics the motion is dropped and the axes keep their start of 0.
    EXPECT_EQ(input_->getMouse()->axes[0], 0.0f) << "no graphics object, no move";

    gxGraphics* graphics = openGraphics(runtime_, 400, 300, 0, 0, graphicsWindowed);
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(runtime_->graphicsMode(), windowedMode);
    int width = 0, height = 0;
    runtime_->window().clientSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    pushMotion(50, 60);
    pump();
    EXPECT_EQ(input_->getMouse()->axes[0], 50.0f);
    EXPECT_EQ(input_->getMouse()->axes[1], 60.0f);
    pushMotion(450, -20);
    pump();
    // A motion to (450, -20) is clamped to (399, 0): the last column, width minus 1, and the first
    // row.
    EXPECT_EQ(input_->getMouse()->axes[0], 399.0f);
    EXPECT_EQ(input_->getMouse()->axes[1], 0.0f);
}

TEST_F(WindowProcedure, TheScaledModeMapsTheRightEdgeToTheLastColumn) {
    // The 400x300 graphics are opened and closed first to size the window. The scaled mode then
    // keeps that client size.
    runtime_->closeGraphics(openGraphics(runtime_, 400, 300, 0, 0, graphicsWindowed));
    gxGraphics* graphics =
        openGraphics(runtime_, 640, 480, 0, 0, graphicsWindowed | graphicsScaled);
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(runtime_->graphicsMode(), windowedScaledMode);
    int width = 0, height = 0;
    runtime_->window().clientSize(width, height);
    EXPECT_EQ(width, 400) << "the scaled mode keeps the window's client size";
    EXPECT_EQ(height, 300);

    // The right and bottom edges (400, 300) map to (639, 479), not to (640, 480). The midpoint
    // maps exactly: 200*640/400 = 320 and 150*480/300 = 240.
    pushMotion(400, 300);
    pump();
    EXPECT_EQ(input_->getMouse()->axes[0], 639.0f);
    EXPECT_EQ(input_->getMouse()->axes[1], 479.0f);
    pushMotion(200, 150);
    pump();
    EXPECT_EQ(input_->getMouse()->axes[0], 320.0f);
    EXPECT_EQ(input_->getMouse()->axes[1], 240.0f);
}

TEST_F(WindowProcedure, ButtonsCaptureThePointerUntilTheLastIsReleased) {
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_RIGHT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    pump();
    // The right button is still down after the left is released, so the pointer stays captured.
    // Left is counted at index 1 and right at index 2.
    EXPECT_TRUE(runtime_->window().pointerCaptured());
    EXPECT_EQ(input_->getMouse()->hits[1], 1);
    EXPECT_EQ(input_->getMouse()->down[2], 1);
    pushButton(SDL_BUTTON_RIGHT, false);
    // The two wheel pushes net one step, which reads as 120 on axis 2.
    pushWheel(2);
    pushWheel(-1);
    pump();
    EXPECT_FALSE(runtime_->window().pointerCaptured());
    EXPECT_EQ(input_->getMouse()->down[2], 0);
    EXPECT_EQ(input_->getMouse()->axes[2], 120.0f);
}

TEST_F(WindowProcedure, AHiddenPointerIsHiddenOnlyInsideTheClientArea) {
    openGraphics(runtime_, 400, 300, 0, 0, graphicsWindowed);
    pushMotion(10, 10);
    pump();
    // Before showPointer(false), the cursor shows inside the client area.
    EXPECT_TRUE(runtime_->cursor().visible());
    runtime_->showPointer(false);
    pushMotion(10, 10);
    pump();
    EXPECT_FALSE(runtime_->cursor().visible());
    // x = 400 equals the client width, so it lies just past the last column, and the hidden
    // pointer shows again there.
    pushMotion(400, 10);
    pump();
    EXPECT_TRUE(runtime_->cursor().visible()) << "x = width lies outside";
    runtime_->showPointer(true);
    pushMotion(10, 10);
    pump();
    EXPECT_TRUE(runtime_->cursor().visible());
}

TEST_F(WindowProcedure, MovingTheMouseScalesIntoTheClientArea) {
    runtime_->closeGraphics(openGraphics(runtime_, 400, 300, 0, 0, graphicsWindowed));
    openGraphics(runtime_, 640, 480, 0, 0, graphicsWindowed | graphicsScaled);
    // moveMouse takes graphics coordinates. The pump reads back 320, 240, so scaling into the
    // 400x300 client area and back out agree.
    runtime_->moveMouse(320, 240);
    pump();
    EXPECT_EQ(input_->getMouse()->axes[0], 320.0f);
    EXPECT_EQ(input_->getMouse()->axes[1], 240.0f);
}

class FullScreen : public WindowProcedure {
protected:
    void SetUp() override {
        WindowProcedure::SetUp();
        // Flags of 0, without graphicsWindowed, give the full screen mode.
        graphics_ = openGraphics(runtime_, 640, 480, 0, 0, 0);
        ASSERT_NE(graphics_, nullptr);
        ASSERT_EQ(runtime_->graphicsMode(), fullScreenMode);
    }

    gxGraphics* graphics_ = nullptr;
};

TEST_F(FullScreen, HidesTheCursorAndGivesItBackWhenClosed) {
    EXPECT_FALSE(runtime_->cursor().visible());
    EXPECT_TRUE(runtime_->window().fullScreen());
    // Closing the graphics shows the cursor again, leaves full screen and returns to
    // noGraphicsMode.
    runtime_->closeGraphics(graphics_);
    EXPECT_TRUE(runtime_->cursor().visible());
    EXPECT_FALSE(runtime_->window().fullScreen());
    EXPECT_EQ(runtime_->graphicsMode(), noGraphicsMode);
}

// In one pump, focus loss suspends and focus gain resumes. B, pressed while suspended, is dropped,
// A's down state is reset by the suspend, and the cursor is hidden again after the resume.
TEST_F(FullScreen, LosingTheFocusSuspendsAndRegainingItResumes) {
    pushKey(SDL_SCANCODE_A, true);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushKey(SDL_SCANCODE_B, true);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();
    EXPECT_THAT(debugger_.events, ElementsAre("stop", "run"));
    EXPECT_EQ(input_->getKeyboard()->hits[48], 0) << "keys while suspended do not reach the input";
    EXPECT_EQ(input_->getKeyboard()->down[30], 0) << "suspending resets the input";
    EXPECT_FALSE(runtime_->cursor().visible());
}

TEST_F(FullScreen, SuspendedTheCursorShows) {
    // While suspended the cursor shows, and resuming hides it again.
    runtime_->stop();
    EXPECT_TRUE(runtime_->cursor().visible());
    runtime_->postMessage(resumeRequest);
    pump();
    EXPECT_FALSE(runtime_->cursor().visible());
    EXPECT_THAT(debugger_.events, ElementsAre("stop", "run"));
}

TEST_F(FullScreen, AltTabSuspends) {
    // A Tab release with left Alt held suspends in full screen, unlike in a window. The
    // focus-gained event resumes, so pump() returns.
    pushKey(SDL_SCANCODE_TAB, false, false, KMOD_LALT);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();
    EXPECT_THAT(debugger_.events, ElementsAre("stop", "run"));
}

TEST_F(FullScreen, TheCursorStaysHiddenOverTheWindow) {
    // A motion inside the client area does not bring the cursor back in full screen.
    pushMotion(10, 10);
    pump();
    EXPECT_FALSE(runtime_->cursor().visible());
}

} // namespace
