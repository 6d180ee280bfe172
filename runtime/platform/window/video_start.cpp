#include "platform/window/video_start.h"

#include "platform/system/environment.h"

#include <SDL.h>

bool startVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Xlib's own input method serves when no server is asked for; it reads its compose
    // sequences from XCOMPOSEFILE, and a name that opens no file gives it none.
    const TemporaryEnvironmentVariable noServer("XMODIFIERS", "@im=none");
    const TemporaryEnvironmentVariable noSequences("XCOMPOSEFILE", "");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
