#pragma once

#include "platform/window/held_buttons.h"
#include "platform/window/held_keys.h"
#include "platform/window/window_message.h"

#include <deque>

class ServerKeymap;
struct SDL_KeyboardEvent;
union SDL_Event;

// Turns SDL's events into the runtime window's messages, and hands the input that they
// carry to the input feed of the acquired keyboard and mouse. It remembers which mouse
// buttons are held, because a button-up message carries the buttons still down, and which
// keys are held; both are reconciled with the X server's state as the window gains the
// focus (see HeldButtons and HeldKeys).
//
// On an X server the keys come from the server's own key events, which name the physical
// key and carry the layout group of the press; SDL's key events copy them by SDL's idea of
// the key and its state. SDL's key events count only where no X key event stands behind
// them: without an X server, and for presses that an X input method took (those reach SDL
// alone). A key already held when the window gains the focus is not pressed (see HeldKeys),
// not even a modifier, which SDL reports as pressed then; a key down for the window that
// the server shows up then (released while a window manager held the keyboard, say) is
// let up once, as SDL lets up its own.
class EventTranslator {
public:
    // Appends the messages that the event stands for (none for events the window does
    // not handle).
    void translate(const SDL_Event& event, std::deque<WindowMessage>& out);

    // The event type that carries posted private messages.
    static unsigned privateEventType();

private:
    // What SDL makes of the X key event just translated: its copy, if SDL makes one, comes
    // next among SDL's own events (posted messages may come between), before the mark that
    // follows every X key event (see markServerKeyEventEnd).
    enum class SdlCopy { none, ofPress, ofRelease };

    void translateServerEvent(const SDL_Event& event, std::deque<WindowMessage>& out);
    void translateWindowEvent(const SDL_Event& event, std::deque<WindowMessage>& out);
    void translateKey(const SDL_Event& event, std::deque<WindowMessage>& out);
    void translateButton(const SDL_Event& event, std::deque<WindowMessage>& out);
    void sendButton(int button, bool down, std::deque<WindowMessage>& out);
    // The state that a press's character follows (see key_press_state.h), for a press of
    // the server's (by its event's state) and for one of SDL's.
    int serverPressState(unsigned eventState, ServerKeymap* keymap) const;
    int sdlPressState(const SDL_KeyboardEvent& key) const;
    // The modifiers that the Shift, Control and Alt keys pressed for the window hold, in the
    // layout group.
    unsigned modifiersHeldForWindow(ServerKeymap* keymap, unsigned group) const;
    // pressState: the state of a press (see key_press_state.h), 0 for other changes.
    static void sendKey(const KeyChange& change, bool system, int pressState,
                        std::deque<WindowMessage>& out);

    HeldButtons heldButtons_;
    HeldKeys heldKeys_;
    SdlCopy sdlCopyDue_ = SdlCopy::none;
    // After the server's notice of the focus or of the keys held, until its next event:
    // SDL then reports the keys held as it sees them, by key events of its own.
    bool sdlCatchingUp_ = false;
};
