/*
 * Shows message boxes through a hook that can be replaced. The default hook shows an SDL message
 * box when a display seems available; without one, or when SDL fails to show the box, it prints
 * the caption and text to standard error and answers Ok. A null caption or text becomes an empty
 * string before any hook sees it.
 */
#include "platform/dialogs/message_box.h"

#include "platform/window/window_system.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool displayAvailable() {
    // A video driver that shows nothing rules out a box even when a display variable is set.
    if (videoDriverShowsNothing(std::getenv("SDL_VIDEODRIVER"))) return false;
    // Either an X11 or a Wayland display variable counts; with neither set no box is tried.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

MessageBoxAnswer writeToStandardError(const char* caption, const char* text) {
    // An empty caption prints the text alone; caption "Error" and text "x" print "Error: x".
    if (caption && *caption)
        std::fprintf(stderr, "%s: %s\n", caption, text);
    else
        std::fprintf(stderr, "%s\n", text);
    return MessageBoxAnswer::Ok;
}

MessageBoxAnswer showOnDisplay(const char* caption, const char* text, MessageBoxStyle style) {
    // Button id 0 is OK and 1 is Cancel; Return picks OK and Escape picks Cancel.
    SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "Cancel"},
    };
    SDL_MessageBoxData data{};
    data.flags = style == MessageBoxStyle::ErrorTopmost      ? SDL_MESSAGEBOX_ERROR
                 : style == MessageBoxStyle::WarningOkCancel ? SDL_MESSAGEBOX_WARNING
                                                             : SDL_MESSAGEBOX_INFORMATION;
    data.title = caption;
    data.message = text;
    data.buttons = buttons;
    // Only WarningOkCancel shows both buttons; the other styles show OK alone.
    data.numbuttons = style == MessageBoxStyle::WarningOkCancel ? 2 : 1;
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return writeToStandardError(caption, text);
    // Any id other than 0 answers Cancel.
    return pressed == 0 ? MessageBoxAnswer::Ok : MessageBoxAnswer::Cancel;
}

MessageBoxAnswer defaultMessageBox(const char* caption, const char* text, MessageBoxStyle style) {
    if (!displayAvailable()) return writeToStandardError(caption, text);
    return showOnDisplay(caption, text, style);
}

MessageBoxHook currentHook = defaultMessageBox;

} // namespace

MessageBoxAnswer showMessageBox(const char* caption, const char* text, MessageBoxStyle style) {
    return currentHook(caption ? caption : "", text ? text : "", style);
}

// Null restores the default, so currentHook is never null.
void setMessageBoxHook(MessageBoxHook hook) { currentHook = hook ? hook : defaultMessageBox; }
