/*
 * Carries out LineEditor::apply, which takes one character: the EditingKey codes move the cursor
 * within 0 to the line's length or delete, and printable characters are inserted. It returns true
 * only for Enter and runEnding.
 */
#include "media/graphics/line_editor.h"

#include "media/canvas/font.h"

namespace {

// Control codes as gxInput::toAscii gives them for the keys that edit.
enum EditingKey : int {
    homeKey = 1,
    endKey = 2,
    deleteKey = 4,
    backspaceKey = 8,
    enterKey = 13,
    escapeKey = 27,
    rightKey = 30,
    leftKey = 31,
};

} // namespace

bool LineEditor::apply(int character, const gxFont& font) {
    switch (character) {
    // runEnding clears the line and ends the edit; Escape clears the line but goes on editing.
    case runEnding:
        line_.clear();
        cursor_ = 0;
        return true;
    case homeKey: cursor_ = 0; break;
    case endKey: cursor_ = line_.size(); break;
    case deleteKey:
        if (cursor_ < line_.size()) line_.erase(cursor_, 1);
        break;
    case backspaceKey:
        // Pre-decrement removes the character left of the cursor: on "abcd" with cursor 3, 'c'
        // goes and the cursor becomes 2.
        if (cursor_ > 0) line_.erase(--cursor_, 1);
        break;
    case enterKey: return true;
    case escapeKey:
        line_.clear();
        cursor_ = 0;
        break;
    case rightKey:
        if (cursor_ < line_.size()) ++cursor_;
        break;
    case leftKey:
        if (cursor_ > 0) --cursor_;
        break;
    default:
        // Inserts at the cursor and moves past the new character, so with the cursor at the end
        // the character is appended.
        if (font.isPrintable(character)) line_.insert(cursor_++, 1, char(character));
        break;
    }
    return false;
}
