#pragma once

#include "common/text_encoding.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of a profile (INI) file held line by line. Lookups follow the rules that the settings
// file has always been read by: section and key names match without regard to letter case, the
// first match wins, blanks around names and values do not count. Edits touch only the lines
// they concern, so comments, foreign keys and lines that are not understood stay as they were.
// A line ends at CR LF, LF or a lone CR, as other readers of such files take them, and keeps
// its own end; new lines take the end of the text's first line.
// The file's bytes are read in the form that decodeText finds (UTF-8, UTF-16 in either byte
// order, Windows-1252), names and values are 8-bit text (UTF-8 where the file's is not
// ASCII), and the content is written in the form the file had. A text in a form that the
// host does not read (see isReadable) is held as an empty one and must not be written, nor
// is one that holds a character its form lacks (see firstCharacterNotHeld).
class ProfileText {
public:
    explicit ProfileText(std::string_view bytes);

    // The file's bytes, in its own form.
    std::string content() const;
    TextEncoding encoding() const { return encoding_; }
    // The first character of the text that its form cannot hold (one that an edit brought in).
    std::optional<char32_t> firstCharacterNotHeld() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // What value() gives for each key, in one pass over the section however long it is.
    std::vector<std::optional<std::string>> values(std::string_view section,
                                                   const std::vector<std::string_view>& keys) const;
    std::vector<std::string> keyNames(std::string_view section) const;
    std::vector<std::string> sectionNames() const;

    // An existing key keeps its spelling and place; a new key goes after the last line of its
    // section, a new section at the end of the text. NUL, CR and LF are dropped from the value
    // (and from the lines of replaceSection): any of them would break the line structure.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    struct KeyValue {
        std::string_view key;
        std::string_view value;
    };
    // What setValue does for each entry in turn, in one pass over the section however long it is.
    void setValues(std::string_view section, const std::vector<KeyValue>& entries);
    // Lines of a section's body in place of the old ones; a new section goes at the end.
    void replaceSection(std::string_view section, const std::vector<std::string>& bodyLines);
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

private:
    struct Line {
        std::string text;
        std::string ending; // "\r\n", "\n", "\r", or empty for a last line without one
    };
    struct Range {
        std::size_t header;
        std::size_t end; // one past the section's last line
    };

    std::optional<Range> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const Range& range, std::string_view key) const;
    // The line of each key of the section, by its name in capitals; the first line wins.
    std::map<std::string, std::size_t> keyLines(const Range& range) const;
    std::size_t endOfContent(const Range& range) const;
    void insertLines(std::size_t at, const std::vector<std::string>& texts);
    void appendSection(std::string_view section, const std::vector<std::string>& bodyLines);

    std::vector<Line> lines_;
    std::string newline_;
    TextEncoding encoding_;
};
