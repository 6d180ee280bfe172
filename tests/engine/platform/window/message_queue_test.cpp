#include "platform/window/message_queue.h"
#include "sdl_events.h"

#include <gtest/gtest.h>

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
