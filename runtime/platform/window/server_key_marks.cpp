#include "platform/window/server_key_marks.h"

#include <SDL.h>
#include <SDL_syswm.h>

int markServerKeyEventEnd(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 0;
    const SDL_SysWMmsg* message = event->syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& xEvent = message->msg.x11.event;
    if ((xEvent.type != KeyPress && xEvent.type != KeyRelease) || !xEvent.xkey.display) return 0;
    // A client message of no type, which SDL and the translator pass over.
    XEvent mark{};
    mark.xclient.type = ClientMessage;
    mark.xclient.display = xEvent.xkey.display;
    mark.xclient.window = xEvent.xkey.window;
    mark.xclient.format = 32;
    XPutBackEvent(xEvent.xkey.display, &mark);
    return 0;
}
