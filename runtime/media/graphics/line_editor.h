#pragma once

#include <cstddef>
#include <string>

class gxFont;

// The line that Input edits, with its cursor (a character index from 0 to the line's
// length). It takes the characters of gxInput::toAscii: the control codes of the
// navigation and editing keys move the cursor or delete, the characters that the font
// can print are inserted at the cursor, anything else is ignored.
class LineEditor {
public:
    // The character that stands for the end of the run: it empties the line and ends
    // the edit.
    static constexpr int runEnding = 0;

    // Applies one character; true when it ends the edit (Enter or runEnding).
    bool apply(int character, const gxFont& font);

    const std::string& line() const { return line_; }
    size_t cursor() const { return cursor_; }

private:
    std::string line_;
    size_t cursor_ = 0;
};
