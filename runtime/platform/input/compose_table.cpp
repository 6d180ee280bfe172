#include "platform/input/compose_table.h"

#include "platform/input/latin1_compose_text.h"
#include "platform/input/user_compose_file.h"
#include "platform/input/x_locale_files.h"

#include <xkbcommon/xkbcommon-compose.h>

#include <cstdarg>
#include <cstddef>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

struct ContextUnref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct TableUnref {
    void operator()(xkb_compose_table* table) const { xkb_compose_table_unref(table); }
};
using Context = std::unique_ptr<xkb_context, ContextUnref>;
using Table = std::unique_ptr<xkb_compose_table, TableUnref>;

// The library would otherwise write its complaints to standard error. While a count is
// set as the context's user data, errors are counted there.
void countErrors(xkb_context* context, xkb_log_level level, const char*, va_list) {
    if (level > XKB_LOG_LEVEL_ERROR) return;
    if (auto* errors = static_cast<int*>(xkb_context_get_user_data(context))) ++*errors;
}

Table compile(xkb_context* context, const std::string& text, const std::string& locale) {
    return Table(xkb_compose_table_new_from_buffer(context, text.data(), text.size(),
                                                   locale.c_str(), XKB_COMPOSE_FORMAT_TEXT_V1,
                                                   XKB_COMPOSE_COMPILE_NO_FLAGS));
}

bool compilesCleanly(xkb_context* context, const std::string& text, const std::string& locale) {
    int errors = 0;
    xkb_context_set_user_data(context, &errors);
    const bool compiled = compile(context, text, locale) != nullptr;
    xkb_context_set_user_data(context, nullptr);
    return compiled && errors == 0;
}

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    return text.str();
}

// The table that the locale's own sequences compile to, with its text (which stands for
// an include of "%L") and the locale to compile that text in.
struct OwnTable {
    Table table;
    std::string text;
    std::string locale;
};

// The compiler takes the C locale for en_US.UTF-8; X gives it a table of its own.
OwnTable ownTable(xkb_context* context, const std::string& locale) {
    const std::string xLocale = xLocaleName(locale);
    if (xLocale != "C" && !xComposeFileOf(xLocale).empty()) {
        OwnTable own{nullptr, "include \"%L\"\n", locale};
        own.table = compile(context, own.text, locale);
        if (own.table) return own;
    }
    OwnTable own{nullptr, latin1ComposeTextAsUtf8(fileText(xComposeFileOf("C"))), "C"};
    if (!own.text.empty()) own.table = compile(context, own.text, own.locale);
    return own;
}

// An include of the locale's own table, alone on its line but for spaces and a comment.
bool includesOwnTable(const std::string& line) {
    std::istringstream words(line);
    std::string keyword, path, rest;
    words >> keyword >> path;
    return keyword == "include" && path == "\"%L\"" && (!(words >> rest) || rest[0] == '#');
}

// The lines of a compose file, each include of the locale's own table replaced by its text.
std::string withOwnTable(const std::string& text, const OwnTable& own) {
    std::istringstream lines(text);
    std::string result, line;
    while (std::getline(lines, line)) result += (includesOwnTable(line) ? own.text : line + "\n");
    return result;
}

// Whether a line of a compose file holds more than spaces and a comment.
bool holdsSomething(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    return first != std::string::npos && line[first] != '#';
}

// The lines of a compose file that compile alone without an error, and its includes of the
// locale's own table; empty where none of them holds anything.
std::string readableLines(xkb_context* context, const std::string& text, const OwnTable& own) {
    std::istringstream lines(text);
    std::string kept, line;
    bool holding = false;
    while (std::getline(lines, line)) {
        line += '\n';
        if (!includesOwnTable(line) && !compilesCleanly(context, line, own.locale)) continue;
        kept += line;
        holding = holding || holdsSomething(line);
    }
    return holding ? kept : std::string();
}

Table userTable(xkb_context* context, const std::string& text, const OwnTable& own) {
    if (Table table = compile(context, withOwnTable(text, own), own.locale)) return table;
    const std::string readable = readableLines(context, text, own);
    return readable.empty() ? nullptr : compile(context, withOwnTable(readable, own), own.locale);
}

} // namespace

xkb_compose_table* newComposeTable(const std::string& locale) {
    const Context context(xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES));
    if (!context) return nullptr;
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_ERROR);
    xkb_context_set_log_fn(context.get(), countErrors);
    OwnTable own = ownTable(context.get(), locale);
    if (const std::optional<std::string> user = readUserComposeFile())
        if (Table table = userTable(context.get(), *user, own)) return table.release();
    return own.table.release();
}
