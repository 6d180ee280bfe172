#include "platform/window/video_start.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// What the environment holds for a name: its value, or that it is not set.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string("=") + value : "unset";
}

void setVariable(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// The variables that keep the input method from taking keys while the video starts are the
// user's again once it has started: programs that the engine starts see them as they were.
TEST(VideoStart, LeavesTheInputMethodVariablesAsTheyWere) {
    struct Case {
        const char* modifiers;
        const char* composeFile;
    };
    const Case cases[] = {
        {nullptr, nullptr},
        {"@im=someserver", nullptr},
        {nullptr, "/home/someone/.XCompose"},
        {"@im=none", ""},
    };
    for (const Case& c : cases) {
        setVariable("XMODIFIERS", c.modifiers);
        setVariable("XCOMPOSEFILE", c.composeFile);
        const std::string modifiers = variable("XMODIFIERS");
        const std::string composeFile = variable("XCOMPOSEFILE");
        SCOPED_TRACE(modifiers + " " + composeFile);
        ASSERT_TRUE(startVideo()) << SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        EXPECT_EQ(variable("XMODIFIERS"), modifiers);
        EXPECT_EQ(variable("XCOMPOSEFILE"), composeFile);
    }
    unsetenv("XMODIFIERS");
    unsetenv("XCOMPOSEFILE");
}

} // namespace
