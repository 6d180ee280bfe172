#include "platform/input/compose_table.h"

#include "platform/input/compose_sequences.h"
#include "platform/input/user_compose_file.h"
#include "platform/input/x_locale_files.h"
#include "platform/system/environment.h"

#include <xkbcommon/xkbcommon-compose.h>

#include <cstdarg>
#include <cstdlib>
#include <memory>

namespace {

struct ContextUnref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
using Context = std::unique_ptr<xkb_context, ContextUnref>;

// The library would otherwise write its complaints about lines that it leaves out to
// standard error.
void ignoreLog(xkb_context*, xkb_log_level, const char*, va_list) {}

ComposeFile localeTable(const ComposeSources& sources) {
    const std::string xLocale = xLocaleName(sources.xLocaleFolder, sources.locale);
    return {xComposeFileOf(sources.xLocaleFolder, xLocale), xLocaleCodeset(xLocale)};
}

// The sequences of the locale's own table, which own is made: X's table for the locale
// where it gives any, else X's table for the C locale.
ComposeSequences ownSequences(const ComposeSources& sources, ComposeSequenceReader& reader,
                              ComposeFile& own) {
    own = localeTable(sources);
    if (!own.path.empty()) {
        ComposeSequences sequences = reader.sequencesOf(own, own);
        if (!sequences.text.empty()) return sequences;
    }
    own = {xComposeFileOf(sources.xLocaleFolder, "C"), xLocaleCodeset("C")};
    return reader.sequencesOf(own, own);
}

} // namespace

ComposeSources composeSources(const std::string& locale) {
    const char* home = std::getenv("HOME");
    return {locale, userComposeFiles(), home ? home : "", xLocaleFolder()};
}

xkb_compose_table* newComposeTable(const ComposeSources& sources) {
    ComposeSequenceReader reader({sources.home, sources.xLocaleFolder});
    ComposeFile own;
    ComposeSequences sequences = ownSequences(sources, reader, own);
    for (const std::string& path : sources.userFiles) {
        ComposeSequences user = reader.sequencesOf({path, "UTF-8"}, own);
        if (!user.opened) continue;
        if (user.readable) sequences = std::move(user);
        break;
    }
    if (sequences.text.empty()) return nullptr;
    // The library reads its log settings as it makes the context, and X's folder of locale
    // files as it compiles.
    const EnvironmentReading reading;
    const Context context(xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES));
    if (!context) return nullptr;
    xkb_context_set_log_fn(context.get(), ignoreLog);
    // The text holds no include, so the locale named to the compiler plays no part.
    return xkb_compose_table_new_from_buffer(context.get(), sequences.text.data(),
                                             sequences.text.size(), "C", XKB_COMPOSE_FORMAT_TEXT_V1,
                                             XKB_COMPOSE_COMPILE_NO_FLAGS);
}
