/*
 * Implements the script's input commands on the input object that input_create opens, reaching the
 * keyboard, mouse and joysticks through pointers that it caches and that input_destroy clears.
 * Each command is a plain function wrapped by routine and listed with its signature in
 * inputCommands, which input_register hands to the registry. Every query goes through a device, so
 * messages are pumped first. The waiting commands loop on the runtime until a press comes or the
 * run must end. Wheel units become notches here, and joystick axes become angles or -1, 0 and 1
 * directions.
 */
#include "media/input/input_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_table.h"
#include "core/values/saturated.h"
#include "media/input/gx_input.h"
#include "media/window/gx_runtime.h"

namespace {

// One wheel notch (120 units) is 1.
constexpr float wheelNotchesPerUnit = 0.008333334f;
// A joystick axis beyond a third of its way from the centre has a direction.
constexpr float directionThreshold = 0.33333334f;
// Pitch, yaw and roll read their axes as angles.
constexpr float halfTurn = 180.0f;
// The pause between looks at a device's queue while a command waits for a press.
constexpr int waitPollMilliseconds = 20;

// These are set only between input_create and input_destroy, and every command relies on
// input_create having succeeded.
gxInput* input = nullptr;
gxKeyboard* keyboard = nullptr;
gxDevice* mouse = nullptr;
// The positions that the speed commands last handed out.
int lastMouseX = 0;
int lastMouseY = 0;
// Counted in notches, the unit that MouseZ returns.
int lastMouseZ = 0;

gxRuntime* runtime() { return gxRuntime::current(); }

// Waits until nextResult, which takes the oldest queued press of a device, gives non-zero,
// pumping the window's messages; a press that gives 0 is dropped. Ends the program silently
// when the run must end.
template <typename NextResult> int waitForPress(NextResult nextResult) {
    // keepRunning pumps the window's messages, so presses can arrive between looks.
    while (runtime()->keepRunning()) {
        if (const int result = nextResult()) return result;
        runtime()->delay(waitPollMilliseconds);
    }
    // No result reaches the caller here; the run leaves through the thrown exception.
    throw ebEx{nullptr};
}

// The character of the oldest queued key; 0 when none is queued or it has none.
int nextCharacter() {
    int pressState = 0;
    // The code is taken together with its press's state, so a key typed before a modifier changed
    // still gives the character it was typed with.
    const int code = keyboard->getKey(pressState);
    return code ? input->toAscii(code, pressState) : 0;
}

int nextMouseButton() { return mouse->getKey(); }

int speed(int now, int& last) {
    // The difference is worked out in 64 bits and passed through saturatedInt, so now INT_MAX with
    // last -1 does not overflow int. last then becomes now, so the next call measures from here.
    const int moved = saturatedInt(1LL * now - last);
    last = now;
    return moved;
}

float joystickAxis(int port, int axis) {
    gxDevice* joystick = input->getJoystick(port);
    // A port without a joystick reads 0 on every axis, and direction turns that into 0.
    return joystick ? joystick->getAxisState(axis) : 0.0f;
}

int direction(float value) {
    // For example, -0.5 gives -1, 0.2 gives 0 and 0.34 gives 1; exactly a third gives 0.
    if (value < -directionThreshold) return -1;
    return value > directionThreshold ? 1 : 0;
}

int KeyDown(int key) { return keyboard->keyDown(key); }
int KeyHit(int key) { return keyboard->keyHit(key); }
int GetKey() { return nextCharacter(); }
int WaitKey() { return waitForPress(nextCharacter); }
void FlushKeys() { keyboard->flush(); }

int MouseDown(int button) { return mouse->keyDown(button); }
int MouseHit(int button) { return mouse->keyHit(button); }
int GetMouse() { return mouse->getKey(); }
int WaitMouse() { return waitForPress(nextMouseButton); }
// The float axis is truncated toward zero.
int MouseX() { return int(mouse->getAxisState(0)); }
int MouseY() { return int(mouse->getAxisState(1)); }
// There are 120 wheel units per notch: 360 gives 3, while 100 and -100 both truncate to 0.
int MouseZ() { return int(mouse->getAxisState(2) * wheelNotchesPerUnit); }
// Each speed command reports the movement since its own last call, since MoveMouse, or since
// input_create.
int MouseXSpeed() { return speed(MouseX(), lastMouseX); }
int MouseYSpeed() { return speed(MouseY(), lastMouseY); }
int MouseZSpeed() { return speed(MouseZ(), lastMouseZ); }
void FlushMouse() { mouse->flush(); }

void MoveMouse(int x, int y) {
    // Setting the last positions to the target keeps the jump from counting as speed in the next
    // MouseXSpeed and MouseYSpeed calls.
    lastMouseX = x;
    lastMouseY = y;
    input->moveMouse(x, y);
}

int JoyType(int port) { return input->getJoystickType(port); }

int JoyDown(int button, int port) {
    gxDevice* joystick = input->getJoystick(port);
    return joystick ? joystick->keyDown(button) : 0;
}

int JoyHit(int button, int port) {
    gxDevice* joystick = input->getJoystick(port);
    return joystick ? joystick->keyHit(button) : 0;
}

int GetJoy(int port) {
    gxDevice* joystick = input->getJoystick(port);
    return joystick ? joystick->getKey() : 0;
}

int WaitJoy(int port) {
    gxDevice* joystick = input->getJoystick(port);
    // Without a joystick at that port, the command returns 0 at once instead of waiting.
    return joystick ? waitForPress([joystick] { return joystick->getKey(); }) : 0;
}

float JoyX(int port) { return joystickAxis(port, 0); }
float JoyY(int port) { return joystickAxis(port, 1); }
float JoyZ(int port) { return joystickAxis(port, 2); }
float JoyU(int port) { return joystickAxis(port, 3); }
float JoyV(int port) { return joystickAxis(port, 4); }
// Axes 5 to 7 run from -1 to 1, so each rotation reads from -180 to 180 degrees.
float JoyPitch(int port) { return joystickAxis(port, 5) * halfTurn; }
float JoyYaw(int port) { return joystickAxis(port, 6) * halfTurn; }
float JoyRoll(int port) { return joystickAxis(port, 7) * halfTurn; }
// Whole degrees, or -1 when the hat is centred; a port without a joystick gives 0.
int JoyHat(int port) { return int(joystickAxis(port, 8)); }
int JoyXDir(int port) { return direction(joystickAxis(port, 0)); }
int JoyYDir(int port) { return direction(joystickAxis(port, 1)); }
int JoyZDir(int port) { return direction(joystickAxis(port, 2)); }
int JoyUDir(int port) { return direction(joystickAxis(port, 3)); }
int JoyVDir(int port) { return direction(joystickAxis(port, 4)); }

void FlushJoy() {
    // Every port below numJoysticks holds a joystick, so getJoystick never gives null here.
    for (int port = 0; port < input->numJoysticks(); ++port) input->getJoystick(port)->flush();
}

// Any non-zero value enables direct input.
void EnableDirectInput(int enable) { runtime()->enableDirectInput(enable != 0); }
int DirectInputEnabled() { return runtime()->directInputEnabled() ? 1 : 0; }

// The leading sign of each name matches the return type: % for int, # for float, none for a
// routine without a result. Parameters follow, each after %, with =value as its default. WaitMouse
// and WaitJoy are each listed under two names.
const Command inputCommands[] = {
    {"%KeyDown%key", routine<KeyDown>},
    {"%KeyHit%key", routine<KeyHit>},
    {"%GetKey", routine<GetKey>},
    {"%WaitKey", routine<WaitKey>},
    {"FlushKeys", routine<FlushKeys>},
    {"%MouseDown%button", routine<MouseDown>},
    {"%MouseHit%button", routine<MouseHit>},
    {"%GetMouse", routine<GetMouse>},
    {"%WaitMouse", routine<WaitMouse>},
    {"%MouseWait", routine<WaitMouse>},
    {"%MouseX", routine<MouseX>},
    {"%MouseY", routine<MouseY>},
    {"%MouseZ", routine<MouseZ>},
    {"%MouseXSpeed", routine<MouseXSpeed>},
    {"%MouseYSpeed", routine<MouseYSpeed>},
    {"%MouseZSpeed", routine<MouseZSpeed>},
    {"FlushMouse", routine<FlushMouse>},
    {"MoveMouse%x%y", routine<MoveMouse>},
    {"%JoyType%port=0", routine<JoyType>},
    {"%JoyDown%button%port=0", routine<JoyDown>},
    {"%JoyHit%button%port=0", routine<JoyHit>},
    {"%GetJoy%port=0", routine<GetJoy>},
    {"%WaitJoy%port=0", routine<WaitJoy>},
    {"%JoyWait%port=0", routine<WaitJoy>},
    {"#JoyX%port=0", routine<JoyX>},
    {"#JoyY%port=0", routine<JoyY>},
    {"#JoyZ%port=0", routine<JoyZ>},
    {"#JoyU%port=0", routine<JoyU>},
    {"#JoyV%port=0", routine<JoyV>},
    {"#JoyPitch%port=0", routine<JoyPitch>},
    {"#JoyYaw%port=0", routine<JoyYaw>},
    {"#JoyRoll%port=0", routine<JoyRoll>},
    {"%JoyHat%port=0", routine<JoyHat>},
    {"%JoyXDir%port=0", routine<JoyXDir>},
    {"%JoyYDir%port=0", routine<JoyYDir>},
    {"%JoyZDir%port=0", routine<JoyZDir>},
    {"%JoyUDir%port=0", routine<JoyUDir>},
    {"%JoyVDir%port=0", routine<JoyVDir>},
    {"FlushJoy", routine<FlushJoy>},
    {"EnableDirectInput%enable", routine<EnableDirectInput>},
    {"%DirectInputEnabled", routine<DirectInputEnabled>},
};

} // namespace

bool input_create() {
    // When this fails, the cached pointers keep whatever values they already had.
    input = runtime()->openInput(0);
    if (!input) return false;
    keyboard = input->getKeyboard();
    mouse = input->getMouse();
    // Because the counters restart at 0, the first speed call after creation reports the position
    // itself as movement.
    lastMouseX = lastMouseY = lastMouseZ = 0;
    return true;
}

bool input_destroy() {
    // The object is closed through the runtime that opened it, and the cached pointers are cleared
    // afterwards.
    runtime()->closeInput(input);
    input = nullptr;
    keyboard = nullptr;
    mouse = nullptr;
    return true;
}

void input_register(RegisterSymbol callback) { registerCommands(callback, inputCommands); }
