#pragma once

#include <array>
#include <bitset>
#include <vector>

// What a key event does to a key code: nothing, brings it down, repeats it (it was down
// already) or lets it up.
struct KeyChange {
    enum What { none, down, repeat, up };
    int code = 0;
    What what = none;
};

// A physical key held, by its X key code, and the code that it went down as.
struct HeldServerKey {
    unsigned xKeyCode;
    int code;
};

// The keys held, for turning key events into the window's key messages. Codes are the
// engine's key codes (0 for a key without one). The X server tells physical keys apart by
// their X key codes; a press that arrives only through SDL's own key events (where there is
// no X server, or a press that an X input method took) is held by SDL's events. A code is
// down while any key that went down as it is held: the first press brings it down, the last
// release lets it up, and a press of a key already held is an auto-repeat.
//
// A key already held when the window gains the focus never went down for the window: it
// stays up, its presses (the server's auto-repeats) are repeats and its release lets up
// nothing but what SDL's events brought down.
class HeldKeys {
public:
    HeldKeys();

    // A physical key pressed, reading as code now.
    KeyChange pressServerKey(unsigned xKeyCode, int code);
    // A physical key released; code is what it reads as now, which lets up a press that
    // came through SDL's events. The key lets up what it went down as.
    KeyChange releaseServerKey(unsigned xKeyCode, int code);
    // SDL's own key events; SDL marks its auto-repeats itself, but takes a press soon after
    // a release for one (it drops the release), so a press after a release of the code
    // that came here is no repeat. A release lets the code up unless a physical key still
    // holds it, even when nothing had brought it down.
    KeyChange pressKey(int code, bool repeat);
    KeyChange releaseKey(int code);
    // Lets everything up, as when the window loses the focus; the codes that were down.
    std::vector<int> releaseAll();
    // The physical keys that the server finds held, by X key code, as it tells them when the
    // window gains the focus (from another window, or back from a grab of the keyboard such
    // as a window manager's switcher) or the pointer enters it. A key that went down for the
    // window and is up now was released where the window could not hear it: it is let up
    // (the codes let up; a code that SDL's events brought down too stays down until they
    // let it up).
    // A key held that did not go down for the window is held since before the focus came;
    // one that was so and is up now is forgotten. A key still held stays as it is.
    std::vector<int> heldOnServer(const std::bitset<256>& held);
    // Whether SDL's key events brought the code down (and have not let it up).
    bool heldThroughSdl(int code) const;
    // The physical keys held that went down for the window (not those held since before
    // the focus came).
    std::vector<HeldServerKey> serverKeysDown() const;

private:
    static constexpr int notHeld = -1;
    static constexpr int heldUnpressed = -2;
    static constexpr int codeCount = 256;

    bool isDown(int code) const;

    // By X key code, what the key went down as; notHeld while it is up, heldUnpressed while
    // it is held since before the focus came.
    std::array<int, 256> serverKeyCodes_;
    std::array<bool, codeCount> heldBySdl_{};
    // By code, whether a release came since the code last went down (and since the focus
    // went, which lets everything up unseen).
    std::array<bool, codeCount> letUpSeen_{};
};
