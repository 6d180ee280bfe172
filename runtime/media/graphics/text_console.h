#pragma once

#include <string>

class gxCanvas;
class LineEditor;

// The text console: text written at the text cursor on the front buffer, whatever buffer
// is current, scrolled up when a line would not fit. A console is opened for one
// command and closed at its end. Opening makes the front buffer ready: when the program
// is still in the start-up mode, the console opens its own 400 x 300 window first; the
// front buffer's origin, handle and viewport are set aside for the whole buffer; and the
// picture scrolls up until a line fits below the text cursor. Closing gives the front
// buffer's origin, handle and viewport back. Both end the program silently when the
// run must end.
class TextConsole {
public:
    // "Unable to set graphics mode" when the console's own window cannot be opened.
    TextConsole();
    TextConsole(const TextConsole&) = delete;
    TextConsole& operator=(const TextConsole&) = delete;
    // Must be called once the command's work is done.
    void close();

    // Draws the text at the text cursor and moves the cursor right by its width.
    void write(const std::string& text);
    // Moves the text cursor to the start of the next line.
    void newLine();
    // Writes the prompt, then has the user edit a line after it until Enter and moves to
    // the next line. The cursor blinks (shown for 320 ms, hidden for 320 ms) and a held
    // key repeats after 280 ms and then every 40 ms, on consoleClock(). Gives "" without
    // writing anything when the scratch canvas cannot be made, and "" when the run must
    // end.
    std::string input(const std::string& prompt);

private:
    // The user's key held down for repeating, with the character that its press typed,
    // which its repeats type again (asking the keyboard again would take them for presses
    // of a dead key's or Compose's sequence); code 0 when none.
    struct HeldKey {
        int code = 0;
        int character = 0;
        int repeatDelay = 0;
        int repeatTime = 0;
    };

    void scrollToFitALine();
    bool prepareInputCanvas();
    int waitForCharacter(const LineEditor& editor, HeldKey& held);
    static int nextCharacter(HeldKey& held, int now);
    void drawCursor(int x, int width, const std::string& under, bool shown);
    void drawLine(const std::string& line);
    int lineHeight() const;

    gxCanvas* front_;
    int originX_ = 0, originY_ = 0;
    int handleX_ = 0, handleY_ = 0;
    int viewportX_ = 0, viewportY_ = 0, viewportWidth_ = 0, viewportHeight_ = 0;
};
