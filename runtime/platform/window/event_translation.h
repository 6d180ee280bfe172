#pragma once

#include "platform/window/window_message.h"

#include <deque>

union SDL_Event;

// Turns SDL's events into the runtime window's messages, and hands the input that they
// carry to the input feed of the acquired keyboard and mouse. It remembers which mouse
// buttons are held, because a button-up message carries the buttons still down, and the
// X key code of the window system's last key event, which tells keys that SDL does not.
class EventTranslator {
public:
    // Appends the messages that the event stands for (none for events the window does
    // not handle).
    void translate(const SDL_Event& event, std::deque<WindowMessage>& out);

    // The event type that carries posted private messages.
    static unsigned privateEventType();

private:
    void translateWindowEvent(const SDL_Event& event, std::deque<WindowMessage>& out);
    // serverKey: the X key code of the key, 0 when unknown.
    void translateKey(const SDL_Event& event, unsigned serverKey, std::deque<WindowMessage>& out);
    void translateButton(const SDL_Event& event, std::deque<WindowMessage>& out);

    intptr_t heldButtons_ = 0;
    unsigned serverKey_ = 0;
};
