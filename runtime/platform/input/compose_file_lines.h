#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CodesetConverter;

// A sequence of a compose file, as the compose compiler reads it: where its line lies in
// the text of the file's sequences (ComposeFileLines::text), its string in UTF-8 and without
// its comment. The line begins with the keys that make the sequence (its modifiers and key
// symbols), as they tell it from the others.
struct ComposeSequence {
    std::size_t begin = 0;
    std::size_t length = 0;
    std::size_t keysLength = 0;
};

// A compose file's lines as the X libraries read them, one at a time: the sequences and
// the includes, in the order of the file, in runs of sequences each followed by the
// include that ends it (none after the last run).
struct ComposeFileLines {
    struct Run {
        std::vector<ComposeSequence> sequences;
        std::optional<std::string> include; // the path as written, its escapes undone
    };
    std::vector<Run> runs{1};
    // The lines of all the sequences, one after the other: a file of many sequences makes
    // one allocation, not one a line.
    std::string text;
    // Lines that hold something (more than spaces and a comment) that cannot be read:
    // lines that break the syntax, name keys or modifiers that do not exist, or hold a
    // string that is not text in the file's codeset. Such lines are left out.
    int unreadable = 0;

    std::string_view line(const ComposeSequence& sequence) const {
        return std::string_view(text).substr(sequence.begin, sequence.length);
    }
    std::string_view keys(const ComposeSequence& sequence) const {
        return std::string_view(text).substr(sequence.begin, sequence.keysLength);
    }
};

// The lines of a compose file's text, whose strings are in the codeset that strings
// converts from. An include is the word include with a string, the rest of its line
// ignored.
ComposeFileLines readComposeFileLines(std::string_view text, CodesetConverter& strings);
