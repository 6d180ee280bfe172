#pragma once

#include "config/restore_defaults.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Messages;
class QString;
class QWidget;

class NewsBrowser;

// Makes the browser that the news window shows the news page in; the window takes it. None
// when no browser can be started here: the news window then says that the news cannot be
// shown, and the rest of the dialog works as ever.
using NewsBrowserMaker = std::function<NewsBrowser*()>;

// What the dialog asks of the user outside its own pages, as services, so that the dialog's
// logic runs in tests without a user.
struct ConfigurationServices {
    Messages& messages;
    // The chosen folder's full path, or an empty text when the user cancels.
    std::function<std::string(QWidget* owner, const std::string& prompt)> browseForFolder;
    // The chosen colour (red in the lowest byte), or none when the user cancels.
    std::function<std::optional<std::int32_t>(QWidget* owner, std::int32_t start)> chooseColour;
    // Which defaults to restore, asked with the page in front.
    std::function<RestoreDefaultsChoice(QWidget* owner, std::size_t pageIndex,
                                        const std::string& pageCaption)>
        askRestoreDefaults;
    // The chosen file's full path, or an empty text when the user cancels. The filter is a
    // description and its patterns joined by "|", the patterns by ";".
    std::function<std::string(QWidget* owner, const std::string& filter)> chooseFile;
    // Opens a web address or a mail link with the desktop's own program for it.
    std::function<void(const std::string& address)> openUrl;
    // None leaves the "News..." button disabled.
    NewsBrowserMaker newsBrowser;
};

// The services as Qt's own dialogs, the desktop and the dialog's forms provide them.
ConfigurationServices qtConfigurationServices(Messages& messages, NewsBrowserMaker newsBrowser);

// Hands the address to the desktop's program for it; whether that works is not examined.
void openWithDesktop(const std::string& address);

// A filter in the form the open-file service takes, as Qt's file dialog reads one: the
// description with its patterns parted by blanks ("Images (*.png;*.bmp)|*.png;*.bmp" gives
// "Images (*.png *.bmp)").
QString qtNameFilter(const std::string& filter);
