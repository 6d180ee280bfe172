#include "platform/input/x_locale_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string localeFolder() {
    const char* folder = std::getenv("XLOCALEDIR");
    return folder ? folder : "/usr/share/X11/locale";
}

// The files pair names a line at a time, the first word with the second, each maybe
// followed by a colon (both files repeat their entries in that older form); '#' begins a
// comment line. The first line whose first word (its second, where fromFirst is false) is
// name gives the other word; empty where none does.
std::string pairedName(const std::string& file, const std::string& name, bool fromFirst) {
    std::ifstream in(localeFolder() + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, second;
        if (!(words >> first >> second) || first[0] == '#') continue;
        for (std::string* word : {&first, &second})
            if (word->back() == ':') word->pop_back();
        if ((fromFirst ? first : second) == name) return fromFirst ? second : first;
    }
    return {};
}

} // namespace

std::string xLocaleName(const std::string& locale) {
    const std::string alias = pairedName("locale.alias", locale, true);
    return alias.empty() ? locale : alias;
}

std::string xComposeFileOf(const std::string& xLocale) {
    const std::string file = pairedName("compose.dir", xLocale, false);
    if (file.empty() || file[0] == '/') return file;
    return localeFolder() + "/" + file;
}
