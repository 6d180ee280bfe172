#include "platform/window/video_start.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// An environment variable set for as long as the object lives, then as it was.
class TemporaryVariable {
public:
    TemporaryVariable(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        setenv(name, value, 1);
    }
    ~TemporaryVariable() {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }
    TemporaryVariable(const TemporaryVariable&) = delete;
    TemporaryVariable& operator=(const TemporaryVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

} // namespace

bool startVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Xlib's own input method serves when no server is asked for; it reads its compose
    // sequences from XCOMPOSEFILE, and a name that opens no file gives it none.
    const TemporaryVariable noServer("XMODIFIERS", "@im=none");
    const TemporaryVariable noSequences("XCOMPOSEFILE", "");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
