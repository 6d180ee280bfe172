/*
 * Checks each SDL event for a passed-on X11 key press, key release or keymap notice, and puts a
 * zeroed client message back at the head of that display's queue.
 */
#include "platform/window/server_key_marks.h"

#include <SDL.h>
#include <SDL_syswm.h>

int markServerKeyEventEnd(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 0;
    const SDL_SysWMmsg* message = event->syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& xEvent = message->msg.x11.event;
    const bool keys =
        xEvent.type == KeyPress || xEvent.type == KeyRelease || xEvent.type == KeymapNotify;
    // Without a display there is no queue to put the mark back on.
    if (!keys || !xEvent.xany.display) return 0;
    // A client message of no type, which SDL and the translator pass over.
    XEvent mark{};
    mark.xclient.type = ClientMessage;
    mark.xclient.display = xEvent.xany.display;
    mark.xclient.window = xEvent.xany.window;
    mark.xclient.format = 32;
    XPutBackEvent(xEvent.xany.display, &mark);
    return 0;
}
