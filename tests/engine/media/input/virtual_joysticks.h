#pragma once

#include "media/input/gx_joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

// Two virtual joysticks for a test: a gamepad (8 axes, 12 buttons, a hat) and a plain
// stick (2 axes, 3 buttons, no hat). Input objects made while they are attached list
// them at their ports. A test may unplug them and plug pads in while an input object
// lives.
class VirtualJoysticks : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL passes joystick input only to a program whose window has the focus, and
        // no window ever has it under the dummy video driver.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Started before the runtime window sets it: interrupts end the test as usual.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        gamepadPort = SDL_NumJoysticks();
        gamepad = plugInGamepad();
        stickPort = SDL_NumJoysticks();
        stick = plugIn(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 3, 0);
        ASSERT_TRUE(gamepad && stick);
    }

    // Device indices move as joysticks come and go: every virtual one is found again.
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (gamepad) SDL_JoystickClose(gamepad);
        for (int index = SDL_NumJoysticks() - 1; index >= 0; --index)
            if (SDL_JoystickIsVirtual(index)) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // A new virtual joystick, opened to be moved; null (and a failure) when SDL refuses.
    static SDL_Joystick* plugIn(SDL_JoystickType type, int axes, int buttons, int hats) {
        const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        return joystick;
    }

    // One more gamepad of the same kind as the first.
    static SDL_Joystick* plugInGamepad() {
        return plugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 8, 12, 1);
    }

    // Takes the joystick away, as a cable pulled out; the handle is closed and cleared.
    static void unplug(SDL_Joystick*& joystick) {
        const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
                ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
            }
        }
    }

    // Devices poll their joysticks at most every few milliseconds: a state set now is
    // seen by the first query after this.
    static void letPollIntervalPass() { SDL_Delay(gxJoystick::pollInterval + 1); }

    // The engine's ports of the two joysticks.
    int gamepadPort = -1;
    int stickPort = -1;
    SDL_Joystick* gamepad = nullptr;
    SDL_Joystick* stick = nullptr;
};
