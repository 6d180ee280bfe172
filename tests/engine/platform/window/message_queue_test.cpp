#include "platform/window/message_queue.h"
#include "sdl_events.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct Msg {
    int id;
    intptr_t wParam;
    intptr_t lParam;
    bool operator==(const Msg& other) const {
        return id == other.id && wParam == other.wParam && lParam == other.lParam;
    }
};

std::ostream& operator<<(std::ostream& out, const Msg& m) {
    return out << "{" << m.id << ", " << m.wParam << ", " << m.lParam << "}";
}

class MessagePump : public ::testing::Test {
protected:
    std::vector<Msg> drain() {
        std::vector<Msg> all;
        WindowMessage message;
        while (queue_.poll(message)) all.push_back({message.id, message.wParam, message.lParam});
        return all;
    }

    MessageQueue queue_;
};

// X key codes of the keypad's Delete and comma keys, which SDL both makes its keypad
// period, and of the A and E keys and Tab.
constexpr unsigned keypadDelete = 91, keypadComma = 129, keyA = 38, keyE = 26, tab = 23;

// The X server's modifier bits in a key event's state, and where it puts the layout group.
constexpr unsigned shiftState = 1, lockState = 1 << 1, controlState = 1 << 2, altState = 1 << 3;
constexpr unsigned secondGroupState = 1 << 13;

// The X server's key events with the copies that SDL makes of them: SDL keeps one state per
// scancode, so a second press of a scancode comes as a repeat and a second release not at
// all.
class ServerKeys {
public:
    // state: the server's modifiers and group before the press.
    void press(unsigned key, SDL_Scancode sdlKey, unsigned state = 0) {
        pushServerKey(key, true, state);
        pushKey(sdlKey, true, sdlDown_[sdlKey]);
        sdlDown_[sdlKey] = true;
    }
    void release(unsigned key, SDL_Scancode sdlKey) {
        pushServerKey(key, false);
        if (sdlDown_[sdlKey]) pushKey(sdlKey, false);
        sdlDown_[sdlKey] = false;
    }
    // SDL lets up a scancode that it has down when the server shows its key up.
    void sdlCatchesUp(SDL_Scancode sdlKey) {
        pushKey(sdlKey, false);
        sdlDown_[sdlKey] = false;
    }

private:
    bool sdlDown_[SDL_NUM_SCANCODES] = {};
};

Msg down(int scanCode, bool extended = false, bool repeat = false) {
    return {keyDownMessage, 0, keyMessageParam(scanCode, extended, repeat)};
}
Msg up(int scanCode, bool extended = false) {
    return {keyUpMessage, 0, keyMessageParam(scanCode, extended, false)};
}
// A press that went down with the modifiers and group of state, packed as X packs them.
Msg downWith(unsigned state, int scanCode) {
    return {keyDownMessage, intptr_t(state), keyMessageParam(scanCode, false, false)};
}

TEST_F(MessagePump, ServerKeysReadAsTheirPlacesWhateverSdlMakesOfThem) {
    ServerKeys keys;
    keys.press(keypadComma, SDL_SCANCODE_KP_PERIOD);
    keys.release(keypadComma, SDL_SCANCODE_KP_PERIOD);
    keys.press(keyA, SDL_SCANCODE_A);
    keys.release(keyA, SDL_SCANCODE_A);
    const std::vector<Msg> expected = {down(0x7E), up(0x7E), down(0x1E), up(0x1E)};
    EXPECT_EQ(drain(), expected);
}

TEST_F(MessagePump, AMessagePostedBetweenAServerKeyAndSdlsCopyLeavesTheKeyAsItIs) {
    pushServerKey(keypadComma, true);
    queue_.post({1030, 0, 0});
    pushKey(SDL_SCANCODE_KP_PERIOD, true);
    pushServerKey(keypadComma, false);
    queue_.post({1031, 0, 0});
    pushKey(SDL_SCANCODE_KP_PERIOD, false);
    const std::vector<Msg> expected = {down(0x7E), {1030, 0, 0}, up(0x7E), {1031, 0, 0}};
    EXPECT_EQ(drain(), expected);
}

TEST_F(MessagePump, TwoServerKeysThatSdlMakesOneAreDownEachWhileHeld) {
    struct Order {
        unsigned first, second, firstReleased, secondReleased;
    };
    const Order orders[] = {
        {keypadDelete, keypadComma, keypadDelete, keypadComma},
        {keypadDelete, keypadComma, keypadComma, keypadDelete},
        {keypadComma, keypadDelete, keypadDelete, keypadComma},
        {keypadComma, keypadDelete, keypadComma, keypadDelete},
    };
    const auto scanCode = [](unsigned key) { return key == keypadDelete ? 0x53 : 0x7E; };
    for (const Order& order : orders) {
        SCOPED_TRACE(std::to_string(order.first) + " " + std::to_string(order.firstReleased));
        ServerKeys keys;
        keys.press(order.first, SDL_SCANCODE_KP_PERIOD);
        keys.press(order.second, SDL_SCANCODE_KP_PERIOD);
        keys.release(order.firstReleased, SDL_SCANCODE_KP_PERIOD);
        keys.release(order.secondReleased, SDL_SCANCODE_KP_PERIOD);
        const std::vector<Msg> expected = {
            down(scanCode(order.first)), down(scanCode(order.second)),
            up(scanCode(order.firstReleased)), up(scanCode(order.secondReleased))};
        EXPECT_EQ(drain(), expected);
    }
}

TEST_F(MessagePump, AServerKeyHeldRepeatsUntilItsRelease) {
    ServerKeys keys;
    keys.press(keyA, SDL_SCANCODE_A);
    keys.press(keyA, SDL_SCANCODE_A);
    keys.press(keyA, SDL_SCANCODE_A);
    keys.release(keyA, SDL_SCANCODE_A);
    const std::vector<Msg> expected = {down(0x1E), down(0x1E, false, true), down(0x1E, false, true),
                                       up(0x1E)};
    EXPECT_EQ(drain(), expected);
}

// An input method takes the presses of dead keys and of the keys that they combine with:
// SDL reports those presses alone, and their releases come from the server as usual.
TEST_F(MessagePump, PressesThatOnlySdlReportsCountAndTheServerLetsThemUp) {
    ServerKeys keys;
    keys.press(keypadDelete, SDL_SCANCODE_KP_PERIOD);
    keys.press(keypadComma, SDL_SCANCODE_KP_PERIOD);
    keys.release(keypadDelete, SDL_SCANCODE_KP_PERIOD);
    keys.release(keypadComma, SDL_SCANCODE_KP_PERIOD);
    pushKey(SDL_SCANCODE_E, true);
    pushServerKey(keyE, false);
    pushKey(SDL_SCANCODE_E, false);
    const std::vector<Msg> expected = {down(0x53), down(0x7E), up(0x53),
                                       up(0x7E),   down(0x12), up(0x12)};
    EXPECT_EQ(drain(), expected);
}

// SDL takes a press within 2 ms of the same key's release for an auto-repeat: it drops the
// release and flags the press as a repeat. A press that follows a release that the window
// was told of is a new one whatever SDL makes of it; SDL's flag counts only for a key that
// was not let up since (held as the focus went, say, where there is no X server).
TEST_F(MessagePump, APressAfterAReleaseTheWindowSawIsNoRepeat) {
    struct Case {
        const char* name;
        void (*release)();
        std::vector<Msg> expected;
    };
    const Case cases[] = {
        {"released on the server",
         [] { pushServerKey(keyE, false); },
         {down(0x12), up(0x12), down(0x12), up(0x12)}},
        {"released through SDL",
         [] { pushKey(SDL_SCANCODE_E, false); },
         {down(0x12), up(0x12), down(0x12), up(0x12)}},
        {"held as the focus went",
         [] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
         {down(0x12),
          up(0x12),
          {activateMessage, 0, 0},
          {activateAppMessage, 0, 0},
          down(0x12, false, true),
          up(0x12)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pushKey(SDL_SCANCODE_E, true);
        c.release();
        pushKey(SDL_SCANCODE_E, true, true);
        pushKey(SDL_SCANCODE_E, false);
        EXPECT_EQ(drain(), c.expected);
    }
}

TEST_F(MessagePump, KeysHeldWhenTheFocusGoesAreLetUp) {
    ServerKeys keys;
    keys.press(keyA, SDL_SCANCODE_A);
    keys.press(tab, SDL_SCANCODE_TAB);
    // SDL lets its own keys up before it tells of the focus.
    pushKey(SDL_SCANCODE_A, false);
    pushKey(SDL_SCANCODE_TAB, false);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushServerKey(keyA, false);
    const std::vector<Msg> expected = {down(0x1E),
                                       down(0x0F),
                                       up(0x0F),
                                       up(0x1E),
                                       {activateMessage, 0, 0},
                                       {activateAppMessage, 0, 0}};
    EXPECT_EQ(drain(), expected);
}

// The server's auto-repeats of a key held as the window gains the focus come as presses,
// which SDL, having let its keys up with the focus, copies as fresh ones.
TEST_F(MessagePump, AKeyHeldWhenTheFocusComesIsNotPressedAgain) {
    const std::vector<Msg> focusLost = {
        up(0x1E), {activateMessage, 0, 0}, {activateAppMessage, 0, 0}};
    const std::vector<Msg> focusGained = {{activateAppMessage, 1, 0}, {activateMessage, 1, 0}};
    const Msg repeated = down(0x1E, false, true);

    ServerKeys keys;
    keys.press(keyA, SDL_SCANCODE_A);
    pushKey(SDL_SCANCODE_A, false);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushServerHeldKeys({keyA});
    ServerKeys afterFocus;
    afterFocus.press(keyA, SDL_SCANCODE_A);
    afterFocus.press(keyA, SDL_SCANCODE_A);
    afterFocus.release(keyA, SDL_SCANCODE_A);
    std::vector<Msg> expected = {down(0x1E)};
    expected.insert(expected.end(), focusLost.begin(), focusLost.end());
    expected.insert(expected.end(), focusGained.begin(), focusGained.end());
    expected.insert(expected.end(), {repeated, repeated});
    EXPECT_EQ(drain(), expected) << "held across the focus going and coming";

    pushServerHeldKeys({keyA});
    afterFocus.press(keyA, SDL_SCANCODE_A);
    afterFocus.release(keyA, SDL_SCANCODE_A);
    afterFocus.press(keyA, SDL_SCANCODE_A);
    afterFocus.release(keyA, SDL_SCANCODE_A);
    EXPECT_EQ(drain(), (std::vector<Msg>{repeated, down(0x1E), up(0x1E)}))
        << "pressed elsewhere, then again";

    // The pointer came in while another window had the focus; the key was let up there.
    pushServerHeldKeys({keyA});
    pushServerHeldKeys({});
    afterFocus.press(keyA, SDL_SCANCODE_A);
    afterFocus.release(keyA, SDL_SCANCODE_A);
    EXPECT_EQ(drain(), (std::vector<Msg>{down(0x1E), up(0x1E)})) << "let up before the focus";
}

// A window manager takes the keyboard for its switcher (Alt with Tab, say), and the keys
// released meanwhile are released to it. As it lets go, the window gains the focus in the
// grab's mode (or in any other where the switcher moved the focus), and the server's notice
// of the keys held shows them up: they are let up once (SDL lets up its own too), a key
// still held stays down without being pressed again, and a press after that counts.
TEST_F(MessagePump, KeysReleasedWhileAnotherClientHeldTheKeyboardAreLetUpAsItLetsGo) {
    constexpr unsigned leftAlt = 64, leftControl = 37;
    const FocusMode modes[] = {FocusMode::ungrab, FocusMode::grab, FocusMode::whileGrabbed,
                               FocusMode::normal};
    for (const FocusMode mode : modes) {
        SCOPED_TRACE(int(mode));
        ServerKeys keys;
        keys.press(keyA, SDL_SCANCODE_A);
        keys.press(leftControl, SDL_SCANCODE_LCTRL);
        keys.press(leftAlt, SDL_SCANCODE_LALT);
        pushServerFocusIn(mode);
        pushServerHeldKeys({keyA});
        keys.sdlCatchesUp(SDL_SCANCODE_LCTRL);
        keys.sdlCatchesUp(SDL_SCANCODE_LALT);
        keys.press(keyA, SDL_SCANCODE_A);
        keys.release(keyA, SDL_SCANCODE_A);
        keys.press(leftAlt, SDL_SCANCODE_LALT);
        keys.release(leftAlt, SDL_SCANCODE_LALT);
        const std::vector<Msg> expected = {down(0x1E), down(0x1D), down(0x38),
                                           up(0x1D),   up(0x38),   down(0x1E, false, true),
                                           up(0x1E),   down(0x38), up(0x38)};
        EXPECT_EQ(drain(), expected);
    }
}

// A press that reached SDL's events alone (one that an input method took) is SDL's to let
// up: the server's notice names keys, not what they went down as.
TEST_F(MessagePump, APressThatOnlySdlReportedIsLetUpAsSdlCatchesUp) {
    pushKey(SDL_SCANCODE_E, true);
    pushServerFocusIn(FocusMode::ungrab);
    pushServerHeldKeys({});
    pushKey(SDL_SCANCODE_E, false);
    ServerKeys keys;
    keys.press(keyE, SDL_SCANCODE_E);
    keys.release(keyE, SDL_SCANCODE_E);
    EXPECT_EQ(drain(), (std::vector<Msg>{down(0x12), up(0x12), down(0x12), up(0x12)}));
}

// Handling the server's notice of the focus, and again that of the keys held, which comes
// right after, SDL reports the modifiers held as presses of its own (where two X keys are
// one SDL scancode, as Right Alt and the level 3 key, it lets a modifier up and presses it
// again). Those modifiers are held since before the focus came, as any other key.
TEST_F(MessagePump, ModifiersHeldWhenTheFocusComesAreNotPressed) {
    struct Modifier {
        unsigned key;
        SDL_Scancode sdlKey;
        int scanCode;
        bool extended;
    };
    const Modifier modifiers[] = {
        {50, SDL_SCANCODE_LSHIFT, 0x2A, false}, {37, SDL_SCANCODE_LCTRL, 0x1D, false},
        {64, SDL_SCANCODE_LALT, 0x38, false},   {108, SDL_SCANCODE_RALT, 0x38, true},
        {133, SDL_SCANCODE_LGUI, 0x5B, true},   {66, SDL_SCANCODE_CAPSLOCK, 0x3A, false},
    };
    const std::vector<Msg> focusGained = {{activateAppMessage, 1, 0}, {activateMessage, 1, 0}};
    for (const Modifier& modifier : modifiers) {
        SCOPED_TRACE(modifier.key);
        pushServerFocusIn();
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        pushKey(modifier.sdlKey, true);
        pushServerHeldKeys({modifier.key});
        pushKey(modifier.sdlKey, false);
        pushKey(modifier.sdlKey, true);
        pushServerKey(modifier.key, false);
        pushKey(modifier.sdlKey, false);
        EXPECT_EQ(drain(), focusGained) << "held as the focus came";

        ServerKeys keys;
        keys.press(modifier.key, modifier.sdlKey);
        keys.release(modifier.key, modifier.sdlKey);
        EXPECT_EQ(drain(), (std::vector<Msg>{down(modifier.scanCode, modifier.extended),
                                             up(modifier.scanCode, modifier.extended)}))
            << "pressed again";
    }
}

// A press carries what its character follows however late it is read: the modifiers and
// the layout group that it went down with. SDL's own presses carry SDL's modifiers; the
// server's carry the modifiers of their event's state that the keys pressed for the window
// hold (here, without the server's keymap, by their places), and their event's group.
TEST_F(MessagePump, PressesCarryTheModifiersAndTheGroupThatTheyWentDownWith) {
    constexpr unsigned leftShift = 50, leftControl = 37;
    pushKey(SDL_SCANCODE_A, true, false, KMOD_LSHIFT);
    pushKey(SDL_SCANCODE_A, false, false, KMOD_LSHIFT);
    pushKey(SDL_SCANCODE_B, true, false, KMOD_RCTRL | KMOD_RALT | KMOD_CAPS);
    pushKey(SDL_SCANCODE_B, false);
    EXPECT_EQ(drain(), (std::vector<Msg>{downWith(shiftState, 0x1E), up(0x1E),
                                         downWith(controlState | altState, 0x30), up(0x30)}))
        << "SDL's presses";

    ServerKeys keys;
    keys.press(leftShift, SDL_SCANCODE_LSHIFT);
    keys.press(keyA, SDL_SCANCODE_A, shiftState | lockState | secondGroupState);
    keys.release(keyA, SDL_SCANCODE_A);
    keys.press(leftControl, SDL_SCANCODE_LCTRL, shiftState);
    keys.press(keyE, SDL_SCANCODE_E, shiftState | controlState | altState);
    keys.release(keyE, SDL_SCANCODE_E);
    keys.release(leftShift, SDL_SCANCODE_LSHIFT);
    keys.release(leftControl, SDL_SCANCODE_LCTRL);
    EXPECT_EQ(
        drain(),
        (std::vector<Msg>{downWith(0, 0x2A), downWith(shiftState | secondGroupState, 0x1E),
                          up(0x1E), downWith(shiftState, 0x1D),
                          downWith(shiftState | controlState, 0x12), up(0x12), up(0x2A), up(0x1D)}))
        << "the server's presses";

    pushServerFocusIn();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushServerHeldKeys({leftShift});
    keys.press(keyA, SDL_SCANCODE_A, shiftState);
    keys.release(keyA, SDL_SCANCODE_A);
    EXPECT_EQ(
        drain(),
        (std::vector<Msg>{
            {activateAppMessage, 1, 0}, {activateMessage, 1, 0}, downWith(0, 0x1E), up(0x1E)}))
        << "Shift held as the focus came";
}

TEST_F(MessagePump, ServerKeysWithAltAndWithoutControlAreSystemKeys) {
    pushServerKey(tab, true, altState);
    pushServerKey(tab, false, altState | controlState);
    pushServerKey(tab, true, shiftState);
    const std::vector<Msg> messages = drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].id, sysKeyDownMessage);
    EXPECT_EQ(messages[1].id, keyUpMessage);
    EXPECT_EQ(messages[2].id, keyDownMessage);
}

TEST_F(MessagePump, KeysCarryTheScanCodeAndTheExtendedAndRepeatBits) {
    pushKey(SDL_SCANCODE_A, true);
    pushKey(SDL_SCANCODE_KP_ENTER, true, true);
    pushKey(SDL_SCANCODE_KP_ENTER, false);
    pushKey(SDL_SCANCODE_F24, true);
    const std::vector<Msg> messages = drain();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], (Msg{keyDownMessage, 0, keyMessageParam(0x1E, false, false)}));
    EXPECT_EQ(messages[1], (Msg{keyDownMessage, 0, keyMessageParam(0x1C, true, true)}));
    EXPECT_EQ(messages[2], (Msg{keyUpMessage, 0, keyMessageParam(0x1C, true, false)}));
    EXPECT_EQ(keyScanCode(messages[3].lParam), 0) << "a key without a scan code still arrives";
    EXPECT_TRUE(keyIsRepeat(messages[1].lParam));
    EXPECT_TRUE(keyIsExtended(messages[1].lParam));
    EXPECT_FALSE(keyIsRepeat(messages[0].lParam));
}

TEST_F(MessagePump, KeysHeldWithAltAndWithoutCtrlAreSystemKeys) {
    pushKey(SDL_SCANCODE_TAB, true, false, KMOD_LALT);
    pushKey(SDL_SCANCODE_TAB, false, false, KMOD_RALT);
    pushKey(SDL_SCANCODE_TAB, false, false, KMOD_LALT | KMOD_LCTRL);
    const std::vector<Msg> messages = drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].id, sysKeyDownMessage);
    EXPECT_EQ(messages[1].id, sysKeyUpMessage);
    EXPECT_EQ(messages[2].id, keyUpMessage);
}

TEST_F(MessagePump, MouseEventsBecomeCursorMoveButtonAndWheelMessages) {
    pushMotion(12, -3);
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_RIGHT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    pushButton(SDL_BUTTON_MIDDLE, true);
    pushButton(SDL_BUTTON_MIDDLE, false);
    pushButton(SDL_BUTTON_RIGHT, false);
    pushButton(SDL_BUTTON_X1, true);
    pushWheel(-2);
    const std::vector<Msg> expected = {
        {setCursorMessage, 12, -3},
        {mouseMoveMessage, 12, -3},
        {mouseButtonDownMessage, 1, heldButtonBit(1)},
        {mouseButtonDownMessage, 2, heldButtonBit(1) | heldButtonBit(2)},
        {mouseButtonUpMessage, 1, heldButtonBit(2)},
        {mouseButtonDownMessage, 3, heldButtonBit(2) | heldButtonBit(3)},
        {mouseButtonUpMessage, 3, heldButtonBit(2)},
        {mouseButtonUpMessage, 2, 0},
        {mouseWheelMessage, -2 * wheelNotch, 0},
    };
    EXPECT_EQ(drain(), expected);
}

// The X server's button events with the events that SDL makes of them: SDL keeps one state
// per button, so it makes no event of a press of a button that it has down, nor of a
// release of one that it has up. The server and SDL number the buttons alike.
class ServerButtons {
public:
    void press(Uint8 button) {
        pushServerButton(button, true);
        if (!sdlDown_[button]) pushButton(button, true);
        sdlDown_[button] = true;
    }
    void release(Uint8 button) {
        pushServerButton(button, false);
        if (sdlDown_[button]) pushButton(button, false);
        sdlDown_[button] = false;
    }

private:
    bool sdlDown_[SDL_BUTTON_X2 + 1] = {};
};

// The server presses only a button that it has up: a press of one held down for the window
// shows that its release went where the window could not hear it (over another window
// while the focus was away, the window manager's focusing click then still held as the
// focus came back, so that the server showed the button held). It is let up, and the
// press counts. SDL, which holds the button down still, makes no event of that press.
TEST_F(MessagePump, AServerPressOfAButtonHeldDownLetsItUpAndCounts) {
    const bool focusComesBack[] = {true, false};
    for (const bool focus : focusComesBack) {
        SCOPED_TRACE(focus ? "the focus comes back" : "the focus stays");
        ServerButtons buttons;
        buttons.press(SDL_BUTTON_LEFT);
        buttons.press(SDL_BUTTON_RIGHT);
        // The left button's release goes elsewhere. An event that no server sent shows every
        // button held: none is let up as the focus comes.
        if (focus) pushServerFocusIn();
        buttons.press(SDL_BUTTON_LEFT);
        buttons.release(SDL_BUTTON_LEFT);
        buttons.release(SDL_BUTTON_RIGHT);
        buttons.press(SDL_BUTTON_LEFT);
        buttons.release(SDL_BUTTON_LEFT);
        const intptr_t left = heldButtonBit(1), right = heldButtonBit(2);
        const std::vector<Msg> expected = {
            {mouseButtonDownMessage, 1, left}, {mouseButtonDownMessage, 2, left | right},
            {mouseButtonUpMessage, 1, right},  {mouseButtonDownMessage, 1, left | right},
            {mouseButtonUpMessage, 1, right},  {mouseButtonUpMessage, 2, 0},
            {mouseButtonDownMessage, 1, left}, {mouseButtonUpMessage, 1, 0},
        };
        EXPECT_EQ(drain(), expected);
    }
}

TEST_F(MessagePump, WindowEventsBecomeActivationPaintAndClose) {
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushWindowEvent(SDL_WINDOWEVENT_MOVED);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    const std::vector<Msg> expected = {
        {activateMessage, 0, 0}, {activateAppMessage, 0, 0}, {activateAppMessage, 1, 0},
        {activateMessage, 1, 0}, {paintMessage, 0, 0},       {closeMessage, 0, 0},
    };
    EXPECT_EQ(drain(), expected);
}

TEST_F(MessagePump, PostedMessagesKeepTheirPlaceAmongEvents) {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    queue_.post({1026, 7, -8});
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    const std::vector<Msg> expected = {{closeMessage, 0, 0}, {1026, 7, -8}, {paintMessage, 0, 0}};
    EXPECT_EQ(drain(), expected);
}

TEST_F(MessagePump, AMessagePostedFromAnotherThreadEndsAWait) {
    std::thread poster([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        queue_.post({1027, 0, 0});
    });
    const WindowMessage message = queue_.wait();
    poster.join();
    EXPECT_EQ(message.id, 1027);
}

TEST_F(MessagePump, ATimedWaitTellsWhetherAMessageIsThere) {
    EXPECT_FALSE(queue_.waitFor(0));
    EXPECT_FALSE(queue_.waitFor(5));
    queue_.post({1025, 0, 0});
    EXPECT_TRUE(queue_.waitFor(1000));
    WindowMessage message;
    ASSERT_TRUE(queue_.poll(message)) << "waiting leaves the message to be taken";
    EXPECT_EQ(message.id, 1025);
}

} // namespace
