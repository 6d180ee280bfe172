#include "media/graphics/gx_graphics.h"
#include "media/input/gx_input.h"
#include "media/window/gx_runtime.h"
#include "platform/input/key_press_state.h"
#include "platform/input/keyboard_device.h"
#include "platform/input/mouse_device.h"
#include "runtime_fixture.h"
#include "sdl_events.h"
#include "virtual_joysticks.h"

#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

TEST(Device, ThirtyThreePressesAreCountedButOnlyThirtyTwoQueued) {
    gxDevice device;
    for (int k = 0; k < 33; ++k) {
        device.downEvent(30);
        device.upEvent(30);
    }
    std::vector<int> keys;
    for (int k = 0; k < 33; ++k) keys.push_back(device.getKey());
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.begin() + 32), std::vector<int>(32, 30));
    EXPECT_EQ(keys[32], 0) << "the 33rd press was not queued";
    EXPECT_EQ(device.keyHit(30), 33);
    EXPECT_EQ(device.keyHit(30), 0) << "taking the hits starts them again";
}

TEST(Device, FlushForgetsHitsAndQueueButKeepsHeldCodesAndAxes) {
    gxDevice device;
    device.downEvent(5);
    device.downEvent(6);
    device.upEvent(6);
    device.axes[1] = 0.5f;
    device.flush();
    EXPECT_EQ(device.keyDown(5), 1);
    EXPECT_EQ(device.keyHit(5), 0);
    EXPECT_EQ(device.getKey(), 0);
    EXPECT_EQ(device.getAxisState(1), 0.5f);
    device.downEvent(7);
    EXPECT_EQ(device.getKey(), 7) << "the queue starts afresh";
}

TEST(Device, SetDownStateActsOnlyOnChanges) {
    gxDevice device;
    device.setDownState(3, true);
    device.setDownState(3, true);
    EXPECT_EQ(device.keyDown(3), 1);
    EXPECT_EQ(device.keyHit(3), 1) << "a held code is pressed once";
    device.setDownState(3, false);
    device.setDownState(3, false);
    EXPECT_EQ(device.keyDown(3), 0);
    EXPECT_EQ(device.getKey(), 3);
    EXPECT_EQ(device.getKey(), 0);
}

TEST(Device, CodesAndAxesOutsideTheStateAreIgnored) {
    gxDevice device;
    device.axes[0] = 0.25f;
    for (const int code : {-1, 256, 1000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(code);
        device.downEvent(code);
        device.setDownState(code, true);
        device.upEvent(code);
        EXPECT_EQ(device.keyDown(code), 0);
        EXPECT_EQ(device.keyHit(code), 0);
        EXPECT_EQ(device.getKey(), 0) << "nothing queued";
    }
    device.downEvent(255);
    EXPECT_EQ(device.keyDown(255), 1) << "the last code is a code";
    for (const int axis : {-1, 32, INT_MAX}) EXPECT_EQ(device.getAxisState(axis), 0.0f) << axis;
}

class InputObject : public OpenRuntime {
protected:
    void SetUp() override {
        OpenRuntime::SetUp();
        input = runtime_->openInput(0);
        ASSERT_NE(input, nullptr);
    }

    gxInput* input = nullptr;
};

TEST_F(InputObject, AlwaysHasAKeyboardAndAMouseAndOpensOnce) {
    EXPECT_NE(input->getKeyboard(), nullptr);
    EXPECT_NE(input->getMouse(), nullptr);
    EXPECT_EQ(runtime_->openInput(0), nullptr) << "one is open already";
    EXPECT_EQ(input->getJoystick(input->numJoysticks()), nullptr);
    EXPECT_EQ(input->getJoystickType(input->numJoysticks()), 0);
}

struct CharacterCase {
    int code;
    std::vector<int> held;
    int character;
};

// The state of a press that went down while the keys with the codes were held.
int pressStateHolding(const std::vector<int>& held) {
    unsigned modifiers = 0;
    for (const int code : held) modifiers |= modifierOfKeyCode(code);
    return keyPressState(modifiers, 0);
}

TEST_F(InputObject, KeyCodesTypeTheUsLayoutsCharacters) {
    constexpr int shift = 42, rightShift = 54, control = 29, rightControl = 157, alt = 56,
                  rightAlt = 184;
    const CharacterCase cases[] = {
        {30, {}, 'a'},
        {30, {shift}, 'A'},
        {30, {rightShift}, 'A'},
        {30, {control}, 1},
        {44, {rightControl}, 26},
        {30, {alt}, 'a'},
        {30, {rightAlt}, 'a'},
        {30, {control, alt}, 0},
        {30, {shift, control}, 0},
        {2, {}, '1'},
        {2, {shift}, '!'},
        {7, {shift, control}, 30},
        {12, {shift, control}, 31},
        {26, {control}, 27},
        {43, {shift}, '|'},
        {40, {shift}, '"'},
        {57, {control}, ' '},
        {14, {control}, 127},
        {28, {}, '\r'},
        {28, {control}, '\n'},
        {15, {}, '\t'},
        {15, {shift}, '\t'},
        {181, {control}, 0},
        {55, {control}, 0},
        {74, {control}, 0},
        {78, {control}, 0},
        {1, {}, 27},
        {156, {}, '\r'},
        {181, {}, '/'},
        {126, {}, '.'},
        {126, {shift}, '.'},
        {59, {}, 0},
        {71, {}, 0},
        {42, {}, 0},
        {0, {}, 0},
        {199, {}, 1},
        {207, {}, 2},
        {210, {}, 3},
        {211, {shift}, 4},
        {201, {}, 5},
        {209, {}, 6},
        {200, {}, 28},
        {208, {}, 29},
        {205, {}, 30},
        {203, {}, 31},
    };
    for (const CharacterCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " with " + std::to_string(c.held.size()) + " held");
        EXPECT_EQ(input->toAscii(c.code, pressStateHolding(c.held)), c.character);
    }
}

TEST_F(InputObject, QueuedKeysKeepTheStatesOfTheirPresses) {
    const auto stateOfPress = [](int k) { return keyPressState(k % 3 ? shiftModifier : 0, k % 4); };
    gxKeyboard* keyboard = input->getKeyboard();
    for (int k = 0; k < 33; ++k) keyboard->pressEvent(30 + k % 3, stateOfPress(k));
    for (int k = 0; k < 32; ++k) {
        int state = -1;
        EXPECT_EQ(keyboard->getKey(state), 30 + k % 3) << k;
        EXPECT_EQ(state, stateOfPress(k)) << k;
    }
    int state = -1;
    EXPECT_EQ(keyboard->getKey(state), 0) << "the 33rd press was not queued";
    EXPECT_EQ(state, 0);
    keyboard->pressEvent(44, stateOfPress(2));
    EXPECT_EQ(keyboard->getKey(state), 44);
    EXPECT_EQ(state, stateOfPress(2)) << "the ring goes on after it was full";
}

TEST_F(InputObject, MovingTheMouseSetsItsPositionAndThePointer) {
    openGraphics(runtime_, 400, 300, 0, 0, graphicsWindowed);
    input->moveMouse(120, 80);
    EXPECT_EQ(input->getMouse()->axes[0], 120.0f);
    EXPECT_EQ(input->getMouse()->axes[1], 80.0f);
    ASSERT_TRUE(runtime_->keepRunning());
    EXPECT_EQ(input->getMouse()->getAxisState(0), 120.0f) << "the pointer's move agrees";
}

TEST_F(InputObject, TheAcquiredKeyboardKeepsUpToThirtyTwoEventsOfItsOwn) {
    KeyboardDevice keyboard;
    pushKey(SDL_SCANCODE_A, true);
    ASSERT_TRUE(runtime_->keepRunning());
    KeyEvent events[64];
    EXPECT_EQ(keyboard.takeEvents(events, 64), 0) << "nothing is kept before acquiring";

    ASSERT_TRUE(keyboard.acquire());
    pushKey(SDL_SCANCODE_KP_ENTER, true);
    pushKey(SDL_SCANCODE_KP_ENTER, true, true);
    pushKey(SDL_SCANCODE_F24, true);
    pushKey(SDL_SCANCODE_KP_ENTER, false);
    for (int k = 0; k < 40; ++k) pushKey(SDL_SCANCODE_B, k % 2 == 0);
    ASSERT_TRUE(runtime_->keepRunning());
    ASSERT_EQ(keyboard.takeEvents(events, 64), KeyboardDevice::keyEventCapacity);
    EXPECT_EQ(events[0].code, 156);
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[1].code, 156) << "no auto-repeat, no key without a code";
    EXPECT_FALSE(events[1].down);
    EXPECT_EQ(events[2].code, 48);
    EXPECT_EQ(keyboard.takeEvents(events, 64), 0) << "later events were lost";

    pushKey(SDL_SCANCODE_C, true);
    ASSERT_TRUE(runtime_->keepRunning());
    keyboard.unacquire();
    EXPECT_EQ(keyboard.takeEvents(events, 64), 0) << "unacquiring drops what was kept";
}

TEST_F(InputObject, TheAcquiredMouseCountsMovementWheelAndButtons) {
    MouseDevice mouse;
    MouseState state;
    EXPECT_FALSE(mouse.readState(state));
    ASSERT_TRUE(mouse.acquire());
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    pushRelativeMotion(10, -4);
    pushRelativeMotion(5, 1);
    pushWheel(2);
    pushButton(SDL_BUTTON_RIGHT, true);
    pushButton(SDL_BUTTON_X1, true);
    ASSERT_TRUE(runtime_->keepRunning());
    ASSERT_TRUE(mouse.readState(state));
    EXPECT_EQ(state.moveX, 15);
    EXPECT_EQ(state.moveY, -3);
    EXPECT_EQ(state.wheel, 240);
    EXPECT_FALSE(state.buttons[0]);
    EXPECT_TRUE(state.buttons[1]);
    EXPECT_FALSE(state.buttons[2]);

    ASSERT_TRUE(mouse.readState(state));
    EXPECT_EQ(state.moveX + state.moveY + state.wheel, 0) << "movement counts from the last read";
    EXPECT_TRUE(state.buttons[1]) << "a held button stays held";
    mouse.unacquire();
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

// Buttons held as the mouse is acquired count as held from the start: those that the pump
// found held (SDL's own account keeps down a button released while the window had lost the
// focus, and knows nothing of the events that the pump takes from the X server).
TEST_F(InputObject, TheAcquiredMouseStartsWithTheButtonsThatThePumpFoundHeld) {
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_MIDDLE, true);
    pushButton(SDL_BUTTON_MIDDLE, false);
    ASSERT_TRUE(runtime_->keepRunning());
    MouseDevice mouse;
    ASSERT_TRUE(mouse.acquire());
    MouseState state;
    ASSERT_TRUE(mouse.readState(state));
    EXPECT_TRUE(state.buttons[0]);
    EXPECT_FALSE(state.buttons[1]);
    EXPECT_FALSE(state.buttons[2]);
    pushButton(SDL_BUTTON_LEFT, false);
    ASSERT_TRUE(runtime_->keepRunning());
    ASSERT_TRUE(mouse.readState(state));
    EXPECT_FALSE(state.buttons[0]);
    mouse.unacquire();
}

using InputJoysticks = VirtualJoysticks;

TEST_F(InputJoysticks, AreListedWithTheirTypes) {
    RecordingDebugger debugger;
    gxRuntime* runtime = gxRuntime::openRuntime(nullptr, "", &debugger);
    gxInput* input = runtime->openInput(0);
    ASSERT_EQ(input->numJoysticks(), 2);
    EXPECT_EQ(input->getJoystickType(gamepadPort), 1);
    EXPECT_EQ(input->getJoystickType(stickPort), 2);
    EXPECT_EQ(input->getJoystickType(-1), 0);
    EXPECT_EQ(input->getJoystickType(2), 0);
    EXPECT_EQ(input->getJoystick(2), nullptr);

    SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
    letPollIntervalPass();
    gxDevice* device = input->getJoystick(stickPort);
    EXPECT_EQ(device->keyDown(3), 1) << "SDL's button 2 is button 3";
    input->reset();
    EXPECT_EQ(device->down[3], 0) << "resetting the input resets the joysticks";
    gxRuntime::closeRuntime(runtime);
}

} // namespace
