#include "platform/input/compose_file_lines.h"

#include "platform/input/codeset_converter.h"

#include <xkbcommon/xkbcommon.h>

#include <unordered_map>

namespace {

bool isOctal(char c) { return c >= '0' && c <= '7'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The modifiers that a sequence's key may name, "None" for none at all.
bool isModifier(std::string_view word) {
    for (const char* name : {"None", "Ctrl", "Lock", "Caps", "Shift", "Alt", "Meta"})
        if (word == name) return true;
    return false;
}

// Whether names are those of key symbols. A file names few keys, each on many lines: each
// name is looked up once.
class KeySymbolNames {
public:
    bool known(std::string_view name) {
        const auto [entry, added] = known_.try_emplace(name, false);
        if (added) {
            const std::string terminated(name);
            entry->second =
                xkb_keysym_from_name(terminated.c_str(), XKB_KEYSYM_NO_FLAGS) != XKB_KEY_NoSymbol;
        }
        return entry->second;
    }

private:
    // The names are views of the file's text, which outlives the reading.
    std::unordered_map<std::string_view, bool> known_;
};

// Appends a string for the compose compiler: its quotes and backslashes escaped, and its
// control characters as octal escapes.
void appendQuoted(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            const char octal[] = {'\\', char('0' + (byte >> 6)), char('0' + (byte >> 3 & 7)),
                                  char('0' + (byte & 7))};
            out.append(octal, sizeof octal);
        } else {
            out += c;
        }
    }
    out += '"';
}

// One line of a compose file, read from left to right.
class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    // Whether only spaces and a comment are left.
    bool atEnd() {
        skipSpaces();
        return at_ == line_.size() || line_[at_] == '#';
    }
    // Whether the next thing is the character c, which is then passed.
    bool take(char c) {
        skipSpaces();
        if (at_ == line_.size() || line_[at_] != c) return false;
        ++at_;
        return true;
    }
    // The word that comes next; empty where none does.
    std::string_view word() {
        skipSpaces();
        const std::size_t begin = at_;
        while (at_ < line_.size() && isWordCharacter(line_[at_])) ++at_;
        return line_.substr(begin, at_ - begin);
    }
    // The name between '<' and '>', which comes next; nothing where the '>' is missing.
    std::optional<std::string_view> keyName() {
        const std::size_t end = line_.find('>', at_);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view name = line_.substr(at_, end - at_);
        at_ = end + 1;
        return name;
    }
    // The bytes of the string that comes next, just past its opening quote, its escapes
    // undone (\ooo octal, \xHH hexadecimal, any other character after a backslash
    // itself), into bytes; false where it is not closed on the line.
    bool stringBytes(std::string& bytes) {
        bytes.clear();
        while (at_ < line_.size() && line_[at_] != '"') {
            char c = line_[at_++];
            if (c == '\\' && at_ < line_.size()) c = escaped();
            bytes += c;
        }
        if (at_ == line_.size()) return false;
        ++at_;
        return true;
    }

private:
    void skipSpaces() {
        while (at_ < line_.size() &&
               (line_[at_] == ' ' || line_[at_] == '\t' || line_[at_] == '\r'))
            ++at_;
    }
    char escaped() {
        unsigned value = 0;
        if (isOctal(line_[at_])) {
            for (int digits = 0; digits < 3 && at_ < line_.size() && isOctal(line_[at_]); ++digits)
                value = value * 8 + unsigned(line_[at_++] - '0');
            return char(value);
        }
        if ((line_[at_] == 'x' || line_[at_] == 'X') && at_ + 1 < line_.size() &&
            hexValue(line_[at_ + 1]) >= 0) {
            ++at_;
            for (int digits = 0; digits < 2 && at_ < line_.size() && hexValue(line_[at_]) >= 0;
                 ++digits)
                value = value * 16 + unsigned(hexValue(line_[at_++]));
            return char(value);
        }
        return line_[at_++];
    }

    std::string_view line_;
    std::size_t at_ = 0;
};

// Appends the keys of a sequence, up to its colon, each as "[!][~]Modifier... <name> ";
// false where they cannot be read.
bool appendKeys(LineReader& reader, KeySymbolNames& symbols, std::string& out) {
    bool keys = false;
    bool modifiers = false;
    while (!reader.take(':')) {
        if (reader.take('<')) {
            const std::optional<std::string_view> name = reader.keyName();
            if (!name || !symbols.known(*name)) return false;
            out += '<';
            out += *name;
            out += "> ";
            keys = true;
            modifiers = false;
        } else if (reader.take('!')) {
            if (modifiers) return false;
            out += '!';
            modifiers = true;
        } else {
            if (reader.take('~')) out += '~';
            const std::string_view modifier = reader.word();
            if (!isModifier(modifier)) return false;
            out += modifier;
            out += ' ';
            modifiers = true;
        }
    }
    return keys && !modifiers;
}

// Appends the line of the sequence that a line gives to out; false where it cannot be read.
// bytes and utf8 hold the line's string on the way.
bool appendSequence(LineReader& reader, KeySymbolNames& symbols, CodesetConverter& strings,
                    std::string& out, std::size_t& keysLength, std::string& bytes,
                    std::string& utf8) {
    const std::size_t begin = out.size();
    if (!appendKeys(reader, symbols, out)) return false;
    keysLength = out.size() - begin;
    out += ':';
    bool result = false;
    if (reader.take('"')) {
        utf8.clear();
        if (!reader.stringBytes(bytes) || !strings.appendUtf8(bytes, utf8)) return false;
        out += ' ';
        appendQuoted(out, utf8);
        result = true;
    }
    if (const std::string_view symbol = reader.word(); !symbol.empty()) {
        if (!symbols.known(symbol)) return false;
        out += ' ';
        out += symbol;
        result = true;
    }
    out += '\n';
    return result && reader.atEnd();
}

} // namespace

ComposeFileLines readComposeFileLines(std::string_view text, CodesetConverter& strings) {
    ComposeFileLines lines;
    KeySymbolNames symbols;
    std::string bytes, utf8;
    // A first guess, the size of the lines as written: the lines for the compiler lose
    // their comments, and grow only where strings take more bytes in UTF-8.
    lines.text.reserve(text.size());
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        LineReader reader(line);
        if (reader.atEnd()) continue;
        if (LineReader include(line); include.word() == "include") {
            if (include.take('"') && include.stringBytes(bytes)) {
                lines.runs.back().include = bytes;
                lines.runs.emplace_back();
            } else {
                ++lines.unreadable;
            }
            continue;
        }
        ComposeSequence read;
        read.begin = lines.text.size();
        if (appendSequence(reader, symbols, strings, lines.text, read.keysLength, bytes, utf8)) {
            read.length = lines.text.size() - read.begin;
            lines.runs.back().sequences.push_back(read);
        } else {
            lines.text.resize(read.begin);
            ++lines.unreadable;
        }
    }
    return lines;
}
