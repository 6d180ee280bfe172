#include "platform/window/held_buttons.h"

#include "platform/window/window_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr intptr_t left = heldButtonBit(1);
constexpr intptr_t right = heldButtonBit(2);
constexpr intptr_t middle = heldButtonBit(3);

// SDL's presses and releases change what is held as they say.
TEST(HeldButtons, FollowSdlsPressesAndReleases) {
    HeldButtons buttons;
    buttons.press(1);
    buttons.press(3);
    EXPECT_EQ(buttons.held(), left | middle);
    buttons.release(1);
    EXPECT_EQ(buttons.held(), middle);
    buttons.release(2);
    EXPECT_EQ(buttons.held(), middle) << "a release of a button up changes nothing";
    EXPECT_FALSE(buttons.pressedOnServerAlone(1)) << "SDL makes the events of every press";
}

// As the focus returns, a button down for the window that the server shows up was released
// where the window could not hear it: it is let up once. A button still held stays down.
TEST(HeldButtons, ButtonsThatTheServerShowsUpAreLetUpAsTheFocusReturns) {
    struct Case {
        intptr_t held;
        intptr_t serverHeld;
        std::vector<int> letUp;
        intptr_t heldAfter;
    };
    const Case cases[] = {
        {left, 0, {1}, 0},
        {left, left, {}, left},
        {left | right | middle, right, {1, 3}, right},
        {0, left | middle, {}, 0},
        {middle, left, {3}, 0},
    };
    for (const Case& c : cases) {
        HeldButtons buttons;
        for (int button = 1; button <= 3; ++button)
            if (c.held & heldButtonBit(button)) buttons.press(button);
        EXPECT_EQ(buttons.heldOnServer(c.serverHeld), c.letUp) << c.held << " " << c.serverHeld;
        EXPECT_EQ(buttons.held(), c.heldAfter) << c.held << " " << c.serverHeld;
        EXPECT_EQ(buttons.heldOnServer(c.serverHeld), std::vector<int>{}) << "let up once";
    }
}

// SDL holds a button let up so down still and makes no event of its next press: the
// server's event of that press brings it down, once; its release comes through SDL.
TEST(HeldButtons, TheNextPressOfAButtonLetUpComesFromTheServer) {
    HeldButtons buttons;
    buttons.press(1);
    buttons.press(2);
    buttons.heldOnServer(0);
    EXPECT_FALSE(buttons.pressedOnServerAlone(3)) << "a button that SDL has up";
    EXPECT_TRUE(buttons.pressedOnServerAlone(1));
    EXPECT_EQ(buttons.held(), left);
    EXPECT_FALSE(buttons.pressedOnServerAlone(1)) << "SDL has it down, as the server";
    buttons.release(1);
    EXPECT_EQ(buttons.held(), 0);
    EXPECT_FALSE(buttons.pressedOnServerAlone(1)) << "after SDL's release SDL makes the event";

    // A release that reaches SDL after the server's notice (it came later than the server
    // was asked) brings SDL's account back: its next press is SDL's again.
    buttons.release(2);
    EXPECT_FALSE(buttons.pressedOnServerAlone(2));
    buttons.press(2);
    EXPECT_EQ(buttons.held(), right);
}

// The server presses only a button that it has up. Its press of a button held down here
// (the focus came back while the server showed it held: the window manager's focusing
// click, say) shows that the release went unheard: the button is let up, and SDL, which
// holds it down still, makes no event of the press, so the server's event brings it down.
// A button up here, or let up already as the focus came, has nothing to let up.
TEST(HeldButtons, AButtonThatTheServerPressesWhileHeldDownHereWasReleasedUnheard) {
    HeldButtons buttons;
    buttons.press(1);
    buttons.press(2);
    buttons.press(3);
    EXPECT_EQ(buttons.heldOnServer(left | right), std::vector<int>{3});
    EXPECT_FALSE(buttons.releasedUnheard(3)) << "let up as the focus came";
    EXPECT_TRUE(buttons.pressedOnServerAlone(3));

    EXPECT_TRUE(buttons.releasedUnheard(1));
    EXPECT_EQ(buttons.held(), right | middle);
    EXPECT_FALSE(buttons.releasedUnheard(1)) << "let up once";
    EXPECT_TRUE(buttons.pressedOnServerAlone(1));
    EXPECT_EQ(buttons.held(), left | right | middle);

    buttons.release(2);
    EXPECT_FALSE(buttons.releasedUnheard(2)) << "SDL's release reached the window";
    EXPECT_FALSE(buttons.pressedOnServerAlone(2)) << "SDL makes the event of its next press";
    EXPECT_EQ(buttons.held(), left | middle);
}

} // namespace
