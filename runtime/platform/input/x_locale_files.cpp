#include "platform/input/x_locale_files.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

// The files pair names a line at a time, the first word with the second, each maybe
// followed by a colon (both files repeat their entries in that older form); '#' begins a
// comment line. The first line whose first word (its second, where fromFirst is false) is
// name gives the other word; empty where none does. Read by hand: the files are long, and
// a stream of words a line costs much under qemu-i386.
std::string pairedName(const std::string& file, const std::string& name, bool fromFirst) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view words[2];
        for (std::string_view& word : words) {
            while (at < end && isSpace(text[at])) ++at;
            const std::size_t begin = at;
            while (at < end && !isSpace(text[at])) ++at;
            word = std::string_view(text).substr(begin, at - begin);
            if (!word.empty() && word.back() == ':') word.remove_suffix(1);
        }
        at = end + 1;
        if (words[1].empty() || words[0][0] == '#') continue;
        if (words[fromFirst ? 0 : 1] == name) return std::string(words[fromFirst ? 1 : 0]);
    }
    return {};
}

// The locale name with its codeset in lower case and without hyphens.
std::string withPlainCodeset(const std::string& locale) {
    const std::size_t dot = locale.find_first_of(".@");
    if (dot == std::string::npos || locale[dot] == '@') return locale;
    const std::size_t at = locale.find('@', dot);
    std::string plain = locale.substr(0, dot + 1);
    for (std::size_t k = dot + 1; k < locale.size() && k < at; ++k)
        if (locale[k] != '-') plain += char(std::tolower(static_cast<unsigned char>(locale[k])));
    if (at != std::string::npos) plain += locale.substr(at);
    return plain;
}

} // namespace

std::string xLocaleFolder() {
    const char* folder = std::getenv("XLOCALEDIR");
    return folder ? folder : "/usr/share/X11/locale";
}

std::string xLocaleName(const std::string& folder, const std::string& locale) {
    const std::string aliases = folder + "/locale.alias";
    std::string alias = pairedName(aliases, locale, true);
    if (alias.empty()) alias = pairedName(aliases, withPlainCodeset(locale), true);
    return alias.empty() ? locale : alias;
}

std::string xComposeFileOf(const std::string& folder, const std::string& xLocale) {
    const std::string file = pairedName(folder + "/compose.dir", xLocale, false);
    if (file.empty() || file[0] == '/') return file;
    return folder + "/" + file;
}

std::string xLocaleCodeset(const std::string& xLocale) {
    if (xLocale == "C") return "ISO8859-1";
    const std::size_t dot = xLocale.find('.');
    if (dot == std::string::npos) return {};
    return xLocale.substr(dot + 1, xLocale.find('@', dot) - dot - 1);
}
