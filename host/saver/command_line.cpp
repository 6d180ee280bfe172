/*
 * Reads the host's request and the preview window id from its command line. joinArguments rebuilds
 * one line from argv, commandText trims it and puts it in capitals, requestFor picks the request
 * from its leading switch, and parsePreviewHandle takes the first number it finds.
 */
#include "saver/command_line.h"

#include "common/number_text.h"
#include "common/text_utils.h"

namespace {

constexpr std::string_view kDeleteThemesSwitch = "/DELTHEMES";
constexpr std::string_view kRunSwitch = "/S";
constexpr std::string_view kPreviewSwitch = "/P";
constexpr std::string_view kConfigureSwitch = "/C";

} // namespace

std::string joinArguments(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

std::string commandText(std::string_view commandLine) {
    return toUpperAscii(trimBlanks(commandLine));
}

// The longer switch is compared over its full length, the others by the first two characters only.
// So "/SAVE" runs, "/c:1" configures, an empty line configures, and "/X" asks for nothing.
HostRequest requestFor(std::string_view commandLine) {
    const std::string text = commandText(commandLine);
    if (text.compare(0, kDeleteThemesSwitch.size(), kDeleteThemesSwitch) == 0)
        return HostRequest::DeleteThemes;
    const std::string_view head = std::string_view(text).substr(0, 2);
    if (head == kRunSwitch) return HostRequest::Run;
    if (head == kPreviewSwitch) return HostRequest::Preview;
    if (head.empty() || head == kConfigureSwitch) return HostRequest::Configure;
    return HostRequest::Nothing;
}

std::int32_t parsePreviewHandle(std::string_view commandLine) {
    const std::string_view text = trimBlanks(commandLine);
    // Tries each start position in turn, so the first place where a number can be read wins, as
    // with the header's "/P:1234". A number that cannot be rounded to an int32 gives 0.
    for (std::size_t start = 0; start < text.size(); ++start) {
        if (const auto number = readNumber(text.substr(start)))
            return roundToInt32(*number).value_or(0);
    }
    return 0;
}
