#pragma once

#include <cstdint>
#include <vector>

// The mouse buttons held (1 left, 2 right, 3 middle, as the window's messages number them;
// masks of them as heldButtonBit makes them), for turning button events into the window's
// button messages.
//
// SDL keeps an account of the buttons of its own: it makes no event of a press of a button
// that it holds down already, and it lets a button up only when the release reaches the
// window. A button released while the window had lost the focus (over another window, the
// focus gone with a window manager's switcher, which drops the window's hold on the
// pointer) stays down for SDL. As the focus returns, the buttons that the X server shows
// up are let up here; the next press of such a button, which SDL makes no event of, is
// taken from the server's own event. A button still held then stays down, not pressed
// again. The server may show a button held then that was released meanwhile and pressed
// again: the press that gives the window the focus back, which a window manager hands on
// to the window after it has moved the focus. The server presses only a button that it
// has up, so its press of a button held down here lets that button up first.
class HeldButtons {
public:
    // SDL's button events.
    void press(int button);
    void release(int button);
    // The buttons that the server shows held now, as the window gains the focus: those
    // down for the window and up on the server are let up; the buttons let up.
    std::vector<int> heldOnServer(intptr_t serverHeld);
    // A press of the button in the server's own event, which comes before SDL's event of
    // it: whether the button was held down here, its release unheard. It is then let up.
    bool releasedUnheard(int button);
    // That press again: whether it reaches the window through the server's event alone (a
    // button that SDL holds down still); it is then held.
    bool pressedOnServerAlone(int button);
    intptr_t held() const { return held_; }

private:
    void letUp(intptr_t bit);

    intptr_t held_ = 0;
    // The buttons let up here that SDL holds down still.
    intptr_t downForSdl_ = 0;
};
