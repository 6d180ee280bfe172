#pragma once

#include "media/input/gx_joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

// Two virtual joysticks for a test: a gamepad (8 axes, 12 buttons, a hat) and a plain
// stick (2 axes, 3 buttons, no hat). Input objects made while they are attached list
// them at their ports.
class VirtualJoysticks : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL passes joystick input only to a program whose window has the focus, and
        // no window ever has it under the dummy video driver.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Started before the runtime window sets it: interrupts end the test as usual.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        gamepadPort = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 8, 12, 1);
        stickPort = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 3, 0);
        ASSERT_GE(gamepadPort, 0) << SDL_GetError();
        ASSERT_GE(stickPort, 0) << SDL_GetError();
        gamepad = SDL_JoystickOpen(gamepadPort);
        stick = SDL_JoystickOpen(stickPort);
        ASSERT_NE(gamepad, nullptr);
        ASSERT_NE(stick, nullptr);
    }

    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (gamepad) SDL_JoystickClose(gamepad);
        if (stickPort >= 0) SDL_JoystickDetachVirtual(stickPort);
        if (gamepadPort >= 0) SDL_JoystickDetachVirtual(gamepadPort);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // Devices poll their joysticks at most every few milliseconds: a state set now is
    // seen by the first query after this.
    static void letPollIntervalPass() { SDL_Delay(gxJoystick::pollInterval + 1); }

    int gamepadPort = -1;
    int stickPort = -1;
    SDL_Joystick* gamepad = nullptr;
    SDL_Joystick* stick = nullptr;
};
