/*
 * Drives the input commands as a compiled program would: each test runs a body under runAsProgram,
 * pushes synthetic SDL key, button, motion, wheel and window events through the sdl_events
 * helpers, and reads results through call<> by command name, checking them once the run is over.
 * The keyboard and mouse tests cover hit counts, character queues, flushes, waits, positions and
 * speeds, and the switch between window messages and direct input in full screen. The
 * JoystickCommands tests use the virtual joysticks fixture: they set buttons, axes and hats and
 * let a poll interval pass before reading.
 */
#include "command_calls.h"
#include "media/input/gx_input.h"
#include "media/input/input_commands.h"
#include "media/window/gx_runtime.h"
#include "registered_signatures.h"
#include "sdl_events.h"
#include "virtual_joysticks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::Pointwise;

namespace {

// The key number that KeyDown and KeyHit take for A; by the same numbering the tests below read B
// as 48, C as 46 and left Shift as 42.
constexpr int keyA = 30;

// Used only inside runAsProgram bodies here, to pump events and to reach the input object.
gxRuntime* runtime() { return gxRuntime::current(); }

// Pushes the press and release of a key, with the modifiers that SDL finds held.
void typeKey(SDL_Scancode key, Uint16 modifiers = KMOD_NONE) {
    pushKey(key, true, false, modifiers);
    pushKey(key, false, false, modifiers);
}

// A press then a release, so the button counts one hit and is not held afterwards.
void click(Uint8 button) {
    pushButton(button, true);
    pushButton(button, false);
}

// A leading # marks the commands read below with call<float>, and % marks those read as int.
TEST(InputCommands, AreRegisteredInTheirOrder) {
    EXPECT_THAT(signaturesOf(input_register),
                ElementsAre("%KeyDown%key", "%KeyHit%key", "%GetKey", "%WaitKey", "FlushKeys",
                            "%MouseDown%button", "%MouseHit%button", "%GetMouse", "%WaitMouse",
                            "%MouseWait", "%MouseX", "%MouseY", "%MouseZ", "%MouseXSpeed",
                            "%MouseYSpeed", "%MouseZSpeed", "FlushMouse", "MoveMouse%x%y",
                            "%JoyType%port=0", "%JoyDown%button%port=0", "%JoyHit%button%port=0",
                            "%GetJoy%port=0", "%WaitJoy%port=0", "%JoyWait%port=0", "#JoyX%port=0",
                            "#JoyY%port=0", "#JoyZ%port=0", "#JoyU%port=0", "#JoyV%port=0",
                            "#JoyPitch%port=0", "#JoyYaw%port=0", "#JoyRoll%port=0",
                            "%JoyHat%port=0", "%JoyXDir%port=0", "%JoyYDir%port=0",
                            "%JoyZDir%port=0", "%JoyUDir%port=0", "%JoyVDir%port=0", "FlushJoy",
                            "EnableDirectInput%enable", "%DirectInputEnabled"));
    // MouseWait and JoyWait are second names that reach the same functions as WaitMouse and
    // WaitJoy.
    EXPECT_EQ(commandAddress("MouseWait"), commandAddress("WaitMouse"));
    EXPECT_EQ(commandAddress("JoyWait"), commandAddress("WaitJoy"));
}

TEST(InputCommands, KeyHitCountsPressesAndStartsAgain) {
    int hits = -1, again = -1, held = -1, released = -1;
    runAsProgram([&] {
        // Three presses of A, then B held: KeyHit gives 3 and resets to 0 on the next call, while
        // KeyDown reflects only what is still down, so B (48) reads 1 and the released A reads 0.
        for (int k = 0; k < 3; ++k) typeKey(SDL_SCANCODE_A);
        pushKey(SDL_SCANCODE_B, true);
        hits = call<int>("KeyHit", keyA);
        again = call<int>("KeyHit", keyA);
        held = call<int>("KeyDown", 48);
        released = call<int>("KeyDown", keyA);
    });
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(released, 0);
}

TEST(InputCommands, KeyAndButtonNumbersOutsideTheStateGiveZero) {
    std::vector<int> results;
    runAsProgram([&] {
        typeKey(SDL_SCANCODE_A);
        click(SDL_BUTTON_LEFT);
        // Four numbers outside the key and button tables, each asked of four commands, give 16
        // zeros even with A and the left button just used.
        for (const int number : {-1, 256, 100000, -100000}) {
            results.push_back(call<int>("KeyDown", number));
            results.push_back(call<int>("KeyHit", number));
            results.push_back(call<int>("MouseDown", number));
            results.push_back(call<int>("MouseHit", number));
        }
    });
    EXPECT_EQ(results, std::vector<int>(16, 0));
}

TEST(InputCommands, GetKeyGivesCharactersAndZeroForKeysWithoutOne) {
    std::vector<int> keys;
    runAsProgram([&] {
        typeKey(SDL_SCANCODE_F1);
        typeKey(SDL_SCANCODE_A);
        // Keys without a character still take a queue place that reads 0: F1 gives 0 before 'a',
        // Shift's own press gives 0 before 'A', and the empty queue also reads 0.
        keys.push_back(call<int>("GetKey"));
        keys.push_back(call<int>("GetKey"));
        pushKey(SDL_SCANCODE_LSHIFT, true, false, KMOD_LSHIFT);
        typeKey(SDL_SCANCODE_A, KMOD_LSHIFT);
        for (int k = 0; k < 3; ++k) keys.push_back(call<int>("GetKey"));
    });
    EXPECT_THAT(keys, ElementsAre(0, 'a', 0, 'A', 0)) << "F1, A, Shift, Shift-A, nothing";
}

TEST(InputCommands, ThirtyThreePressesQueueThirtyTwo) {
    std::vector<int> keys;
    int hits = 0;
    runAsProgram([&] {
        // The character queue holds 32 entries: the 33rd 'a' is dropped and reads 0, though KeyHit
        // still counts all 33 presses.
        for (int k = 0; k < 33; ++k) typeKey(SDL_SCANCODE_A);
        for (int k = 0; k < 33; ++k) keys.push_back(call<int>("GetKey"));
        hits = call<int>("KeyHit", keyA);
    });
    std::vector<int> expected(32, 'a');
    expected.push_back(0);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(hits, 33);
}

TEST(InputCommands, FlushesForgetPressesButNotWhatIsHeld) {
    int keyHit = -1, key = -1, keyDown = -1, mouseHit = -1, mouse = -1, mouseDown = -1;
    runAsProgram([&] {
        pushKey(SDL_SCANCODE_A, true);
        pushButton(SDL_BUTTON_RIGHT, true);
        // keepRunning pumps the pushed events before the flushes, so the flushes act on presses
        // already taken in; hits and queues are cleared, but A and the right button (2) stay down.
        ASSERT_TRUE(runtime()->keepRunning());
        call("FlushKeys");
        call("FlushMouse");
        call("FlushJoy");
        keyHit = call<int>("KeyHit", keyA);
        key = call<int>("GetKey");
        keyDown = call<int>("KeyDown", keyA);
        mouseHit = call<int>("MouseHit", 2);
        mouse = call<int>("GetMouse");
        mouseDown = call<int>("MouseDown", 2);
    });
    EXPECT_EQ(keyHit, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(keyDown, 1);
    EXPECT_EQ(mouseHit, 0);
    EXPECT_EQ(mouse, 0);
    EXPECT_EQ(mouseDown, 1);
}

TEST(InputCommands, WaitKeyIgnoresKeysWithoutACharacter) {
    std::vector<int> keys;
    runAsProgram([&] {
        typeKey(SDL_SCANCODE_LSHIFT);
        typeKey(SDL_SCANCODE_F1);
        typeKey(SDL_SCANCODE_A);
        // WaitKey passes over entries that read 0, so Shift and F1 are skipped and 'a' returns;
        // Shift-2 then gives '@'.
        keys.push_back(call<int>("WaitKey"));
        pushKey(SDL_SCANCODE_RSHIFT, true, false, KMOD_RSHIFT);
        typeKey(SDL_SCANCODE_2, KMOD_RSHIFT);
        keys.push_back(call<int>("WaitKey"));
    });
    EXPECT_THAT(keys, ElementsAre('a', '@'));
}

// A program busy elsewhere reads its keys after their modifiers went up. Without X each
// types with the modifiers that its own event carries, as SDL finds them held: also when
// the engine holds a modifier down that the event does not carry. So through the window's
// messages, and through the keyboard that full screen with direct input reads itself.
TEST(InputCommands, KeysReadLateTypeWithTheModifiersOfTheirPress) {
    // The same sequence runs once through window messages and once in a 640 x 480 full screen with
    // direct input on.
    for (const bool directInput : {false, true}) {
        SCOPED_TRACE(directInput ? "direct input" : "window messages");
        std::vector<int> keys;
        runAsProgram([&] {
            if (directInput) {
                call("Graphics", 640, 480, 16, 1);
                call("EnableDirectInput", 1);
            }
            // Each modifier goes down and up around the keys it modifies, and every key carries
            // its modifiers on its own event; D carries Control as well as Alt though only Alt was
            // pressed, and F carries none while left Shift is down.
            pushKey(SDL_SCANCODE_LSHIFT, true, false, KMOD_LSHIFT);
            typeKey(SDL_SCANCODE_A, KMOD_LSHIFT);
            pushKey(SDL_SCANCODE_LSHIFT, false);
            typeKey(SDL_SCANCODE_A);
            pushKey(SDL_SCANCODE_RSHIFT, true, false, KMOD_RSHIFT);
            typeKey(SDL_SCANCODE_B, KMOD_RSHIFT);
            typeKey(SDL_SCANCODE_1, KMOD_RSHIFT);
            pushKey(SDL_SCANCODE_RSHIFT, false);
            pushKey(SDL_SCANCODE_RCTRL, true, false, KMOD_RCTRL);
            typeKey(SDL_SCANCODE_C, KMOD_RCTRL);
            pushKey(SDL_SCANCODE_RCTRL, false);
            pushKey(SDL_SCANCODE_LALT, true, false, KMOD_LALT);
            typeKey(SDL_SCANCODE_D, KMOD_LALT | KMOD_LCTRL);
            typeKey(SDL_SCANCODE_E, KMOD_LALT);
            pushKey(SDL_SCANCODE_LALT, false);
            pushKey(SDL_SCANCODE_LSHIFT, true, false, KMOD_LSHIFT);
            typeKey(SDL_SCANCODE_F);
            // All events are pumped before any is read, so each key is read after its modifiers
            // went up; left Shift (42) is still held at this point.
            ASSERT_TRUE(runtime()->keepRunning());
            ASSERT_EQ(call<int>("KeyDown", 42), 1);
            // Seven waits, then one GetKey: Control-C gives 3, Control-Alt-D gives nothing, so a
            // wait moves on to Alt-E, and the final GetKey finds the queue empty.
            for (int k = 0; k < 7; ++k) keys.push_back(call<int>("WaitKey"));
            keys.push_back(call<int>("GetKey"));
        });
        EXPECT_THAT(keys, ElementsAre('A', 'a', 'B', '!', 3, 'e', 'f', 0))
            << "Shift-A, A, Shift-B, Shift-1, Control-C, Control-Alt-D (nothing), Alt-E, F";
    }
}

// Presses that arrive while the command waits, from another thread as a device would
// send them.
TEST(InputCommands, WaitKeyAndWaitMousePumpUntilAPressArrives) {
    int key = 0, button = 0;
    runAsProgram([&] {
        // Each sender sleeps 50 ms so that its press arrives after the wait has begun, and it is
        // joined before the next wait starts.
        std::thread typist([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            typeKey(SDL_SCANCODE_Q);
        });
        key = call<int>("WaitKey");
        typist.join();
        std::thread clicker([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            click(SDL_BUTTON_MIDDLE);
        });
        button = call<int>("MouseWait");
        clicker.join();
    });
    EXPECT_EQ(key, 'q');
    // The middle button reads as button 3.
    EXPECT_EQ(button, 3);
}

TEST(InputCommands, WaitingEndsTheProgramSilentlyWhenTheRunMustEnd) {
    for (const char* command : {"WaitKey", "WaitMouse"}) {
        SCOPED_TRACE(command);
        bool returned = false;
        const std::vector<std::string> events = runAsProgram([&] {
            // An end request posted before the wait makes the command end the program: the body
            // never resumes, and the run reports an empty list of events.
            runtime()->postMessage(endRequest);
            call<int>(command);
            returned = true;
        });
        EXPECT_FALSE(returned);
        EXPECT_THAT(events, IsEmpty());
    }
}

TEST(InputCommands, MouseButtonsQueueAndCount) {
    std::vector<int> results;
    runAsProgram([&] {
        // Two clicks and a held left press: MouseHit 1 counts 2 and MouseDown 1 is 1. GetMouse
        // pops the left click (1), WaitMouse the right (2), and GetMouse the third press (1), then
        // the empty queue gives 0.
        click(SDL_BUTTON_LEFT);
        click(SDL_BUTTON_RIGHT);
        pushButton(SDL_BUTTON_LEFT, true);
        results.push_back(call<int>("MouseHit", 1));
        results.push_back(call<int>("MouseDown", 1));
        results.push_back(call<int>("GetMouse"));
        results.push_back(call<int>("WaitMouse"));
        results.push_back(call<int>("GetMouse"));
        results.push_back(call<int>("GetMouse"));
    });
    EXPECT_THAT(results, ElementsAre(2, 1, 1, 2, 1, 0));
}

TEST(InputCommands, MouseZCountsWholeWheelNotches) {
    std::vector<int> z;
    runAsProgram([&] {
        // Wheel movement adds up at 120 units a notch, and MouseZ gives whole notches truncated
        // toward zero: 300 units read 2, and -60 reads 0, not -1.
        pushWheel(2);
        z.push_back(call<int>("MouseZ"));
        runtime()->input()->wm_mouseWheel(60);
        z.push_back(call<int>("MouseZ"));
        pushWheel(-3);
        z.push_back(call<int>("MouseZ"));
        runtime()->input()->wm_mouseWheel(-60);
        z.push_back(call<int>("MouseZ"));
    });
    EXPECT_THAT(z, ElementsAre(2, 2, 0, -1)) << "240, 300, -60, -120 units";
}

// The start-up mode is a 400 x 300 window; the scaled 640 x 480 mode keeps that client
// size and stretches over it.
TEST(InputCommands, TheMousePositionStaysInsideTheGraphicsMode) {
    struct Case {
        int mode; // 0: the start-up window, else the Graphics mode of a 640 x 480 mode
        int x, y;
        int mouseX, mouseY;
    };
    // The start-up window clamps to 0..399 and 0..299; the scaled mode multiplies by 640/400 and
    // 480/300, so 200, 150 reads 320, 240 and 400, 300 clamps to 639, 479.
    const Case cases[] = {
        {0, 50, 60, 50, 60},     {0, 450, -20, 399, 0},   {0, -5, 310, 0, 299},
        {3, 400, 300, 639, 479}, {3, 200, 150, 320, 240}, {3, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + ": " + std::to_string(c.x) + ", " +
                     std::to_string(c.y));
        int x = -1, y = -1;
        runAsProgram([&] {
            if (c.mode) call("Graphics", 640, 480, 0, c.mode);
            pushMotion(c.x, c.y);
            x = call<int>("MouseX");
            y = call<int>("MouseY");
        });
        EXPECT_EQ(x, c.mouseX);
        EXPECT_EQ(y, c.mouseY);
    }
}

TEST(InputCommands, SpeedsAreMovementsSinceTheirLastCallOrMoveMouse) {
    std::vector<int> speeds;
    runAsProgram([&] {
        // Speeds are differences since the last speed call: 50, 60 from the origin, then 0.
        // MoveMouse sets the position and the base, so its speeds are 0, and motion to 130, 100
        // then reads 30, -20.
        pushMotion(50, 60);
        pushWheel(1);
        speeds.push_back(call<int>("MouseXSpeed"));
        speeds.push_back(call<int>("MouseYSpeed"));
        speeds.push_back(call<int>("MouseZSpeed"));
        speeds.push_back(call<int>("MouseXSpeed"));
        speeds.push_back(call<int>("MouseYSpeed"));
        speeds.push_back(call<int>("MouseZSpeed"));
        call("MoveMouse", 100, 120);
        speeds.push_back(call<int>("MouseX"));
        speeds.push_back(call<int>("MouseY"));
        speeds.push_back(call<int>("MouseXSpeed"));
        speeds.push_back(call<int>("MouseYSpeed"));
        pushMotion(130, 100);
        speeds.push_back(call<int>("MouseXSpeed"));
        speeds.push_back(call<int>("MouseYSpeed"));
    });
    EXPECT_THAT(speeds, ElementsAre(50, 60, 1, 0, 0, 0, 100, 120, 0, 0, 30, -20));
}

TEST(InputCommands, MissingJoystickPortsGiveZero) {
    std::vector<float> results;
    runAsProgram([&] {
        const int count = runtime()->input()->numJoysticks();
        // The joystick count, a port beyond it and -1 each read 0 from ten commands, 30 values in
        // all; the waits return 0 at once, and FlushJoy runs with no joystick there.
        for (const int port : {count, count + 5, -1}) {
            results.push_back(float(call<int>("JoyType", port)));
            results.push_back(call<float>("JoyX", port));
            results.push_back(call<float>("JoyPitch", port));
            results.push_back(float(call<int>("JoyHat", port)));
            results.push_back(float(call<int>("JoyXDir", port)));
            results.push_back(float(call<int>("JoyDown", 1, port)));
            results.push_back(float(call<int>("JoyHit", 1, port)));
            results.push_back(float(call<int>("GetJoy", port)));
            results.push_back(float(call<int>("WaitJoy", port)));
            results.push_back(float(call<int>("JoyWait", port)));
        }
        call("FlushJoy");
    });
    EXPECT_EQ(results, std::vector<float>(30, 0.0f));
}

TEST(InputCommands, DirectInputInFullScreenReadsTheDevicesThemselves) {
    std::vector<int> results;
    runAsProgram([&] {
        results.push_back(call<int>("DirectInputEnabled"));
        // Direct input reads 1 only after full screen and EnableDirectInput. The mouse then
        // follows relative motion from the origin to 100, 50 and ignores the absolute move to 300,
        // 300. A relative move of -5000, 5000 clamps to 0, 479.
        call("Graphics", 640, 480, 16, 1);
        call("EnableDirectInput", 1);
        results.push_back(call<int>("DirectInputEnabled"));
        pushRelativeMotion(100, 50);
        pushMotion(300, 300);
        pushWheel(1);
        pushButton(SDL_BUTTON_LEFT, true);
        pushKey(SDL_SCANCODE_A, true);
        results.push_back(call<int>("MouseX"));
        results.push_back(call<int>("MouseY"));
        results.push_back(call<int>("MouseZ"));
        results.push_back(call<int>("MouseDown", 1));
        results.push_back(call<int>("KeyDown", keyA));
        results.push_back(call<int>("GetKey"));
        pushRelativeMotion(-5000, 5000);
        results.push_back(call<int>("MouseX"));
        results.push_back(call<int>("MouseY"));
        pushButton(SDL_BUTTON_LEFT, false);
        pushKey(SDL_SCANCODE_A, false);
        results.push_back(call<int>("MouseDown", 1));
        results.push_back(call<int>("KeyDown", keyA));
    });
    EXPECT_THAT(results, ElementsAre(0, 1, 100, 50, 1, 1, 1, 'a', 0, 479, 0, 0));
}

TEST(InputCommands, DirectInputInFullScreenLetsGoWhileSuspended) {
    std::vector<int> results;
    runAsProgram([&] {
        // Losing focus under direct input lets go of held keys and drops presses made while
        // suspended: A and B read up, C, pushed after focus returned, reads down, and direct input
        // stays on.
        call("Graphics", 640, 480, 16, 1);
        call("EnableDirectInput", 1);
        pushKey(SDL_SCANCODE_A, true);
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        pushKey(SDL_SCANCODE_B, true);
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        ASSERT_TRUE(runtime()->keepRunning());
        pushKey(SDL_SCANCODE_C, true);
        results.push_back(call<int>("KeyDown", keyA));
        results.push_back(call<int>("KeyDown", 48));
        results.push_back(call<int>("KeyDown", 46));
        results.push_back(call<int>("DirectInputEnabled"));
    });
    EXPECT_THAT(results, ElementsAre(0, 0, 1, 1)) << "A and B were forgotten, C came after";
}

TEST(InputCommands, WithoutDirectInputFullScreenReadsTheWindowsMessages) {
    std::vector<int> results;
    runAsProgram([&] {
        // Without direct input, full screen ignores relative motion (MouseX 0) but reads A from
        // window messages. Turning direct input on and off resets the input, so A reads up,
        // relative mouse mode is off, and B still counts a hit.
        call("Graphics", 640, 480, 16, 1);
        pushRelativeMotion(100, 50);
        pushKey(SDL_SCANCODE_A, true);
        results.push_back(call<int>("MouseX"));
        results.push_back(call<int>("KeyDown", keyA));
        call("EnableDirectInput", 1);
        call("EnableDirectInput", 0);
        results.push_back(call<int>("KeyDown", keyA));
        results.push_back(call<int>("DirectInputEnabled"));
        results.push_back(SDL_GetRelativeMouseMode());
        typeKey(SDL_SCANCODE_B);
        results.push_back(call<int>("KeyHit", 48));
    });
    EXPECT_THAT(results, ElementsAre(0, 1, 0, 0, 0, 1))
        << "switching resets the input; switched off, the devices let go";
}

// The fixture gives a gamepad at gamepadPort and a stick at stickPort, which the tests set and
// unplug.
class JoystickCommands : public VirtualJoysticks {};

TEST_F(JoystickCommands, TypesAndButtons) {
    std::vector<int> results;
    runAsProgram([&] {
        // JoyType reads 1 for the gamepad and 2 for the stick. SDL buttons count from 0 and the
        // commands from 1, so SDL 0 and 11 are JoyDown 1 and 12. JoyHit resets once read, and
        // FlushJoy empties the queue but leaves button 1 down; after SDL 4 is pressed, JoyWait
        // returns 5.
        results.push_back(call<int>("JoyType", gamepadPort));
        results.push_back(call<int>("JoyType", stickPort));
        SDL_JoystickSetVirtualButton(gamepad, 0, SDL_PRESSED);
        SDL_JoystickSetVirtualButton(gamepad, 11, SDL_PRESSED);
        letPollIntervalPass();
        results.push_back(call<int>("JoyDown", 1, gamepadPort));
        results.push_back(call<int>("JoyDown", 12, gamepadPort));
        results.push_back(call<int>("JoyDown", 1, stickPort));
        results.push_back(call<int>("JoyHit", 12, gamepadPort));
        results.push_back(call<int>("JoyHit", 12, gamepadPort));
        results.push_back(call<int>("GetJoy", gamepadPort));
        call("FlushJoy");
        results.push_back(call<int>("GetJoy", gamepadPort));
        results.push_back(call<int>("JoyDown", 1, gamepadPort));
        SDL_JoystickSetVirtualButton(gamepad, 0, SDL_RELEASED);
        SDL_JoystickSetVirtualButton(gamepad, 4, SDL_PRESSED);
        letPollIntervalPass();
        results.push_back(call<int>("JoyWait", gamepadPort));
        results.push_back(call<int>("JoyDown", 1, gamepadPort));
        results.push_back(call<int>("JoyDown", 1000, gamepadPort));
    });
    EXPECT_THAT(results, ElementsAre(1, 2, 1, 1, 0, 1, 0, 1, 0, 1, 5, 0, 0));
}

TEST_F(JoystickCommands, AxesRunFromMinusOneToOne) {
    struct Case {
        int sdlAxis;
        Sint16 value;
        const char* command;
        float result;
    };
    // Full deflection reads ±1 on X, Y, Z, U and V and ±180 on pitch, yaw and roll. SDL axes 0, 1,
    // 2, 6 and 7 feed X to V, and 3, 4 and 5 feed pitch, yaw and roll.
    const Case cases[] = {
        {0, -32768, "JoyX", -1.0f},     {0, 32767, "JoyX", 1.0f},
        {1, 32767, "JoyY", 1.0f},       {2, -32768, "JoyZ", -1.0f},
        {6, 32767, "JoyU", 1.0f},       {7, -32768, "JoyV", -1.0f},
        {3, 32767, "JoyPitch", 180.0f}, {4, -32768, "JoyYaw", -180.0f},
        {5, 32767, "JoyRoll", 180.0f},
    };
    std::vector<float> results, centres;
    runAsProgram([&] {
        for (const Case& c : cases) {
            SDL_JoystickSetVirtualAxis(gamepad, c.sdlAxis, c.value);
            letPollIntervalPass();
            results.push_back(call<float>(c.command, gamepadPort));
            SDL_JoystickSetVirtualAxis(gamepad, c.sdlAxis, 0);
            letPollIntervalPass();
            centres.push_back(call<float>(c.command, gamepadPort));
        }
    });
    ASSERT_EQ(results.size(), std::size(cases));
    for (size_t k = 0; k < results.size(); ++k) {
        SCOPED_TRACE(cases[k].command);
        EXPECT_FLOAT_EQ(results[k], cases[k].result);
        EXPECT_NEAR(centres[k], 0.0f, 0.01f) << "0 is the middle of the range";
    }
}

TEST_F(JoystickCommands, DirectionsNeedAThirdOfTheWay) {
    struct Case {
        int sdlAxis;
        Sint16 value; // 9830 reads 0.3, 11141 reads 0.34, -16384 reads -0.5
        const char* command;
        int direction;
    };
    // 9830 (0.3) leaves the direction at 0 while 11141 (0.34) gives 1; the axis's reset to 0 is
    // taken by the next case's poll.
    const Case cases[] = {
        {0, 9830, "JoyXDir", 0},    {0, 11141, "JoyXDir", 1},   {0, -16384, "JoyXDir", -1},
        {1, 11141, "JoyYDir", 1},   {2, -16384, "JoyZDir", -1}, {6, 11141, "JoyUDir", 1},
        {7, -16384, "JoyVDir", -1},
    };
    std::vector<int> directions, expected;
    runAsProgram([&] {
        for (const Case& c : cases) {
            SDL_JoystickSetVirtualAxis(gamepad, c.sdlAxis, c.value);
            letPollIntervalPass();
            directions.push_back(call<int>(c.command, gamepadPort));
            expected.push_back(c.direction);
            SDL_JoystickSetVirtualAxis(gamepad, c.sdlAxis, 0);
        }
    });
    EXPECT_EQ(directions, expected);
}

TEST_F(JoystickCommands, TheHatReadsInDegreesOrMinusOneWhenCentred) {
    // Hat positions read in degrees clockwise from up; the stick, which has no hat, reads -1 like
    // a centred one.
    const std::pair<Uint8, int> cases[] = {
        {SDL_HAT_CENTERED, -1}, {SDL_HAT_UP, 0},     {SDL_HAT_RIGHTUP, 45},
        {SDL_HAT_RIGHT, 90},    {SDL_HAT_DOWN, 180}, {SDL_HAT_LEFTUP, 315},
    };
    std::vector<int> hats, expected;
    int missing = 0;
    runAsProgram([&] {
        for (const auto& [hat, degrees] : cases) {
            SDL_JoystickSetVirtualHat(gamepad, 0, hat);
            letPollIntervalPass();
            hats.push_back(call<int>("JoyHat", gamepadPort));
            expected.push_back(degrees);
        }
        missing = call<int>("JoyHat", stickPort);
    });
    EXPECT_EQ(hats, expected);
    EXPECT_EQ(missing, -1) << "a joystick without a hat reads as centred";
}

TEST_F(JoystickCommands, AnUnpluggedJoystickLetsGo) {
    int held = 0, stillHeld = 0, hatAfterReset = 0;
    float x = 0.0f;
    const int port = stickPort;
    runAsProgram([&] {
        SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
        SDL_JoystickSetVirtualAxis(stick, 0, 32767);
        letPollIntervalPass();
        held = call<int>("JoyDown", 1, port);
        // After the unplug, the held button reads up and the axis 0; switching direct input off
        // resets the input and leaves the hat at -1.
        unplug(stick);
        letPollIntervalPass();
        stillHeld = call<int>("JoyDown", 1, port);
        x = call<float>("JoyX", port);
        call("EnableDirectInput", 0);
        hatAfterReset = call<int>("JoyHat", port);
    });
    EXPECT_EQ(held, 1);
    EXPECT_EQ(stillHeld, 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(hatAfterReset, -1) << "switching the input mode resets it; the hat stays centred";
}

// What a program reads of a port: JoyDown of buttons 1 to 4, then JoyX, JoyY, JoyXDir,
// JoyYDir and JoyHat.
std::vector<float> portReading(int port) {
    std::vector<float> reading;
    for (int button = 1; button <= 4; ++button)
        reading.push_back(float(call<int>("JoyDown", button, port)));
    reading.push_back(call<float>("JoyX", port));
    reading.push_back(call<float>("JoyY", port));
    reading.push_back(float(call<int>("JoyXDir", port)));
    reading.push_back(float(call<int>("JoyYDir", port)));
    reading.push_back(float(call<int>("JoyHat", port)));
    return reading;
}

TEST_F(JoystickCommands, AnUnpluggedGamepadReadsCentredUntilItIsPluggedInAgain) {
    std::vector<float> held, gone, back, pressed;
    std::vector<int> hits, queued;
    int type = -1, added = -1;
    const int port = gamepadPort;
    runAsProgram([&] {
        // SDL button 2 is JoyDown 3, axis 0 at full gives JoyX and JoyXDir 1, and the hat right
        // reads 90. Unplugged, every value reads 0 and the hat -1. The pad from plugInGamepad is
        // read on the same port, with SDL button 3 as JoyDown 4 and axis 1 at -32768 as JoyY -1.
        SDL_JoystickSetVirtualButton(gamepad, 2, SDL_PRESSED);
        SDL_JoystickSetVirtualAxis(gamepad, 0, 32767);
        SDL_JoystickSetVirtualHat(gamepad, 0, SDL_HAT_RIGHT);
        letPollIntervalPass();
        held = portReading(port);
        unplug(gamepad);
        letPollIntervalPass();
        gone = portReading(port);
        gamepad = plugInGamepad();
        SDL_JoystickSetVirtualButton(gamepad, 3, SDL_PRESSED);
        SDL_JoystickSetVirtualAxis(gamepad, 1, -32768);
        letPollIntervalPass();
        back = portReading(port);
        SDL_JoystickSetVirtualButton(gamepad, 0, SDL_PRESSED);
        letPollIntervalPass();
        pressed = portReading(port);
        // Each of buttons 1, 3 and 4 was hit once: button 3's press from before the unplug still
        // counts, but its release is no new hit.
        for (const int button : {1, 3, 4}) hits.push_back(call<int>("JoyHit", button, port));
        // The queue keeps the press from before the unplug: 3, then 4 and 1 from the new pad, then
        // 0.
        for (int k = 0; k < 4; ++k) queued.push_back(call<int>("GetJoy", port));
        type = call<int>("JoyType", port);
        added = call<int>("JoyType", 2);
    });
    // A centred axis reads a little off 0 while the pad is there: half a step of its range.
    const float step = 0.001f;
    EXPECT_THAT(held, Pointwise(FloatNear(step), std::vector<float>{0, 0, 1, 0, 1, 0, 1, 0, 90}));
    EXPECT_THAT(gone, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, -1))
        << "gone, its buttons are up, its axes and hat centred";
    EXPECT_THAT(back, Pointwise(FloatNear(step), std::vector<float>{0, 0, 0, 1, 0, -1, 0, -1, -1}))
        << "plugged in again, it is read on its port";
    EXPECT_THAT(pressed,
                Pointwise(FloatNear(step), std::vector<float>{1, 0, 0, 1, 0, -1, 0, -1, -1}));
    EXPECT_THAT(hits, ElementsAre(1, 1, 1)) << "button 3 was let go, not pressed again";
    EXPECT_THAT(queued, ElementsAre(3, 4, 1, 0));
    EXPECT_EQ(type, 1) << "the pad takes its port again";
    EXPECT_EQ(added, 0) << "no port is added";
}

// A pad that comes back goes to a port that lost one of its kind, never to a port of
// another kind nor to one whose own pad is still there.
TEST_F(JoystickCommands, APadPluggedInTakesOnlyAFreePortOfItsKind) {
    // A second gamepad is plugged in before the run, takes port 2, and is closed after the run.
    SDL_Joystick* twin = plugInGamepad();
    const int twinPort = 2;
    std::vector<std::vector<int>> steps;
    const int ports[] = {gamepadPort, stickPort, twinPort};
    // JoyDown of buttons 1 to 3 of each port, port after port.
    const auto readPorts = [&] {
        letPollIntervalPass();
        std::vector<int> buttons;
        for (const int port : ports)
            for (int button = 1; button <= 3; ++button)
                buttons.push_back(call<int>("JoyDown", button, port));
        steps.push_back(buttons);
    };
    int added = -1;
    runAsProgram([&] {
        unplug(gamepad);
        unplug(stick);
        // With both original devices gone, the twin's SDL button 1 shows as JoyDown 2 on port 2
        // only.
        SDL_JoystickSetVirtualButton(twin, 1, SDL_PRESSED);
        readPorts();
        // A stick with SDL button 2 pressed shows as JoyDown 3 on stickPort, not on the free
        // gamepad port.
        stick = plugIn(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 3, 0);
        SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
        readPorts();
        // The new gamepad takes gamepadPort, and its button 1 shows there; port 3 reads 0, so no
        // port was added.
        gamepad = plugInGamepad();
        SDL_JoystickSetVirtualButton(gamepad, 0, SDL_PRESSED);
        readPorts();
        added = call<int>("JoyType", 3);
    });
    SDL_JoystickClose(twin);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_THAT(steps[0], ElementsAre(0, 0, 0, 0, 0, 0, 0, 1, 0))
        << "the twin at port 2 stays there alone";
    EXPECT_THAT(steps[1], ElementsAre(0, 0, 0, 0, 0, 1, 0, 1, 0))
        << "a stick goes to the stick's port, not the gamepad's";
    EXPECT_THAT(steps[2], ElementsAre(1, 0, 0, 0, 0, 1, 0, 1, 0));
    EXPECT_EQ(added, 0);
}

} // namespace
