#pragma once

#include <memory>
#include <string>
#include <vector>

// The window of the multiplayer session dialog: a connection list, the list of games in
// progress, a name field for a new game, "Create new game" and "Cancel". It shows what
// it is told and reports what the user does; the dialog's logic lives with its user.

enum class SessionDialogControl { Cancel, Create, Name, Games, Connection };

enum class DialogIcon { Warning, Information };

class SessionDialogWindow {
public:
    // What the user did. Escape and Enter are not reported: they do nothing.
    class Listener {
    public:
        virtual void connectionChosen() = 0;
        virtual void gameDoubleClicked() = 0;
        virtual void createClicked() = 0;
        virtual void cancelled() = 0; // the Cancel button or the close box
        virtual void timerTicked() = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~SessionDialogWindow() = default;

    virtual void setConnections(const std::vector<std::string>& names) = 0;
    virtual void selectConnection(int index) = 0;
    virtual int selectedConnection() const = 0;
    // Replaces the list's entries; -1 when no game is selected.
    virtual void setGames(const std::vector<std::string>& names) = 0;
    virtual int selectedGame() const = 0;
    virtual void enable(SessionDialogControl control, bool enabled) = 0;
    virtual std::string nameText() const = 0;
    virtual void setNameText(const std::string& text) = 0;

    // A modal message box above the dialog.
    virtual void showMessage(const std::string& text, const std::string& title,
                             DialogIcon icon) = 0;
    // The connection's own set-up: asks where to look for games, starting from the given
    // address; false when the user cancels.
    virtual bool askAddress(std::string& address) = 0;

    // One timer that ticks every interval until stopped.
    virtual void startTimer(int milliseconds) = 0;
    virtual void stopTimer() = 0;

    // Shows the window and reports to the listener until end; gives end's result.
    virtual int run(Listener& listener) = 0;
    virtual void end(int result) = 0;
};

// The dialog as an FLTK window; null when there is no display to show it on.
std::unique_ptr<SessionDialogWindow> openSessionDialogWindow();
