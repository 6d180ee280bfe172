/*
 * Holds an INI text as a list of lines, each keeping its own ending, and answers lookups and edits
 * by scanning that list. The constructor decodes the bytes and splits them into lines. findSection
 * marks out a section as a range that runs from its header to the next header, and findKey and
 * keyLines locate key lines inside that range; every lookup and edit builds on these. Edits
 * change, insert or erase whole lines. Other lines are never rewritten: they only shift or are
 * erased with a section body. content() joins the lines and encodes them in the form they were
 * read in.
 */
#include "common/profile_text.h"

#include "common/text_utils.h"

#include <algorithm>
#include <map>

namespace {

// A new file is written with the line ending of the platform the settings file comes from.
constexpr std::string_view kDefaultNewline = "\r\n";

// "[ Camera ] ;x" gives "Camera". With no ']', the rest of the line is the name, so "[Camera"
// gives "Camera" too, and "[]" gives an empty name that still counts as a header.
std::optional<std::string_view> sectionHeaderName(std::string_view line) {
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    return trimBlanks(line.substr(0, line.find(']')));
}

struct Entry {
    std::string_view name;
    std::string_view value;
};

// A line starting with ';' is a comment and one starting with '[' is a header. The name ends at
// the first '=', so " Speed = a=b " gives name "Speed" and value "a=b". A line with no '=', or
// with nothing before it, is not an entry.
std::optional<Entry> keyEntry(std::string_view line) {
    const std::string_view trimmed = trimBlanks(line);
    if (trimmed.empty() || trimmed.front() == '[' || trimmed.front() == ';') return std::nullopt;
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = trimBlanks(trimmed.substr(0, equals));
    if (name.empty()) return std::nullopt;
    return Entry{name, trimBlanks(trimmed.substr(equals + 1))};
}

// Dropping these three characters keeps a value on one line, so the line split made on the next
// read still matches the lines held here.
std::string withoutLineBreaking(std::string_view text) {
    std::string kept(text);
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](char c) { return c == '\0' || c == '\r' || c == '\n'; }),
               kept.end());
    return kept;
}

std::string entryLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += withoutLineBreaking(value);
    return line;
}

std::string headerLine(std::string_view section) {
    std::string line = "[";
    line += section;
    line += ']';
    return line;
}

} // namespace

// The byte-order mark is not part of the first line: read with it, the first section's header
// would not be recognised.
ProfileText::ProfileText(std::string_view bytes) : newline_(kDefaultNewline) {
    // The bytes are decoded first, so the lines below are split in 8-bit text whatever form the
    // file had.
    const DecodedText decoded = decodeText(bytes);
    encoding_ = decoded.encoding;
    std::string_view content = decoded.text;
    bool newlineKnown = false;
    // Empty content gives no lines at all. A final line break does not add an empty last line:
    // "a\r\n" gives the single line "a" with ending "\r\n".
    while (!content.empty()) {
        const std::size_t end = content.find_first_of("\r\n");
        Line line{std::string(content.substr(0, end)), {}};
        if (end == std::string_view::npos) {
            content = {};
        } else {
            // substr takes fewer than two characters at the very end, so a lone CR as the last
            // character is still read as a one-character ending.
            const bool crlf = content.substr(end, 2) == "\r\n";
            line.ending = content.substr(end, crlf ? 2 : 1);
            content.remove_prefix(end + line.ending.size());
            // Only the first ending found sets newline_. A text with no line break keeps the
            // "\r\n" default.
            if (!newlineKnown) {
                newline_ = line.ending;
                newlineKnown = true;
            }
        }
        lines_.push_back(std::move(line));
    }
}

std::string ProfileText::content() const {
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        text += line.ending;
    }
    // The text is encoded back in the form it was read with.
    return encodeText(text, encoding_);
}

// Lines are checked in order, so the character reported is the earliest one in the text.
std::optional<char32_t> ProfileText::firstCharacterNotHeld() const {
    for (const Line& line : lines_)
        if (const auto c = ::firstCharacterNotHeld(line.text, encoding_)) return c;
    return std::nullopt;
}

// Only the first header whose name matches counts, so a later section of the same name is never
// looked up or edited. The range ends at the next header or at the end of the text, so it includes
// any blank and comment lines before that header.
std::optional<ProfileText::Range> ProfileText::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionHeaderName(lines_[i].text);
        if (!name || !equalsIgnoringCase(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionHeaderName(lines_[end].text)) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> ProfileText::findKey(const Range& range, std::string_view key) const {
    // The first matching entry wins, the same rule that keyLines keeps.
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto entry = keyEntry(lines_[i].text);
        if (entry && equalsIgnoringCase(entry->name, key)) return i;
    }
    return std::nullopt;
}

// Blank lines that end a section belong to the gap before the next one.
std::size_t ProfileText::endOfContent(const Range& range) const {
    // With the header at 3, "a=1" at 4, blank lines at 5 and 6, and end 7, the result is 5. The
    // loop never goes below header + 1, so an all-blank body gives header + 1.
    std::size_t end = range.end;
    while (end > range.header + 1 && trimBlanks(lines_[end - 1].text).empty()) --end;
    return end;
}

// emplace leaves an existing key untouched, so a repeated key keeps the line of its first
// appearance.
std::map<std::string, std::size_t> ProfileText::keyLines(const Range& range) const {
    std::map<std::string, std::size_t> lines;
    for (std::size_t i = range.header + 1; i < range.end; ++i)
        if (const auto entry = keyEntry(lines_[i].text))
            lines.emplace(toUpperAscii(entry->name), i);
    return lines;
}

std::optional<std::string> ProfileText::value(std::string_view section,
                                              std::string_view key) const {
    // A single key is looked up through values, so both follow one rule.
    return values(section, {key}).front();
}

std::vector<std::optional<std::string>>
ProfileText::values(std::string_view section, const std::vector<std::string_view>& keys) const {
    std::vector<std::optional<std::string>> found(keys.size());
    const auto range = findSection(section);
    // Every key of a missing section stays nullopt.
    if (!range) return found;
    const auto lines = keyLines(*range);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const auto line = lines.find(toUpperAscii(keys[k]));
        // The line was mapped because keyEntry accepted it, so parsing it again yields an entry.
        if (line != lines.end()) found[k] = std::string(keyEntry(lines_[line->second].text)->value);
    }
    return found;
}

// Names keep their spelling in the file, and repeated keys are listed each time they appear.
std::vector<std::string> ProfileText::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const auto range = findSection(section)) {
        for (std::size_t i = range->header + 1; i < range->end; ++i)
            if (const auto entry = keyEntry(lines_[i].text)) names.emplace_back(entry->name);
    }
    return names;
}

std::vector<std::string> ProfileText::sectionNames() const {
    std::vector<std::string> names;
    // Every header is listed, including repeated and empty names.
    for (const Line& line : lines_)
        if (const auto name = sectionHeaderName(line.text)) names.emplace_back(*name);
    return names;
}

void ProfileText::insertLines(std::size_t at, const std::vector<std::string>& texts) {
    // A last line without an ending gets newline_ first; otherwise the first inserted line would
    // be joined onto it when content() writes the text.
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = newline_;
    std::vector<Line> inserted;
    for (const std::string& text : texts) inserted.push_back(Line{text, newline_});
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(),
                  inserted.end());
}

void ProfileText::appendSection(std::string_view section,
                                const std::vector<std::string>& bodyLines) {
    std::vector<std::string> texts{headerLine(section)};
    texts.insert(texts.end(), bodyLines.begin(), bodyLines.end());
    // A new section always goes after the last line of the text, trailing blank lines included.
    insertLines(lines_.size(), texts);
}

void ProfileText::setValue(std::string_view section, std::string_view key, std::string_view value) {
    setValues(section, {{key, value}});
}

// A key added here is found again by a later entry as a lookup in the file would find it: by
// the name read back from its new line. The added lines are numbered on from the last line of
// the text until they are inserted.
void ProfileText::setValues(std::string_view section, const std::vector<KeyValue>& entries) {
    // Without this check, an empty list for a missing section would still append a bare header.
    if (entries.empty()) return;
    const auto range = findSection(section);
    auto lines = range ? keyLines(*range) : std::map<std::string, std::size_t>();
    std::vector<std::string> added;
    for (const KeyValue& entry : entries) {
        const auto line = lines.find(toUpperAscii(entry.key));
        if (line == lines.end()) {
            added.push_back(entryLine(entry.key, entry.value));
            if (const auto made = keyEntry(added.back()))
                lines.emplace(toUpperAscii(made->name), lines_.size() + added.size() - 1);
            continue;
        }
        std::string& text = line->second < lines_.size() ? lines_[line->second].text
                                                         : added[line->second - lines_.size()];
        // The name is read back from the line, so an existing key keeps its spelling, and a
        // repeated entry rewrites the line added or changed for the earlier one.
        text = entryLine(keyEntry(text)->name, entry.value);
    }
    // Changes to existing lines were made in place before this insertion, so the indices used
    // above were still correct when they were used.
    if (!range)
        appendSection(section, added);
    else if (!added.empty())
        insertLines(endOfContent(*range), added);
}

void ProfileText::replaceSection(std::string_view section,
                                 const std::vector<std::string>& bodyLines) {
    std::vector<std::string> body;
    // Each body line is cleaned like a value, so one string can never become several lines.
    for (const std::string& line : bodyLines) body.push_back(withoutLineBreaking(line));
    const auto range = findSection(section);
    if (!range) {
        appendSection(section, body);
        return;
    }
    const std::size_t bodyStart = range->header + 1;
    // Only the body up to endOfContent is erased. Trailing blank lines survive, so the new body
    // sits before the same gap.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(bodyStart),
                 lines_.begin() + static_cast<std::ptrdiff_t>(endOfContent(*range)));
    insertLines(bodyStart, body);
}

bool ProfileText::removeKey(std::string_view section, std::string_view key) {
    const auto range = findSection(section);
    if (!range) return false;
    const auto at = findKey(*range, key);
    if (!at) return false;
    // Only the first matching line is erased. A repeated key further down becomes the one that
    // lookups find.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
}

bool ProfileText::removeSection(std::string_view section) {
    const auto range = findSection(section);
    if (!range) return false;
    // Everything up to the next header is erased: the body's comments, other lines and trailing
    // blank lines go with the header.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    return true;
}
