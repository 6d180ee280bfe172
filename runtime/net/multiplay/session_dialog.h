#pragma once

#include "platform/dialogs/session_dialog_window.h"
#include "platform/sessions/session.h"

#include <memory>
#include <string>
#include <vector>

// The logic of the "Start Multiplayer Game" dialog. It has two states: no connection
// (the connection list on "<no connection>", the games list, the name field and the
// create button disabled) and a connection open (a finder looking for games at an
// address, the games list refreshed every second). It ends with 1 after a join, 2 after
// a create, both leaving the new session to the caller, and 0 on Cancel or the close box.
class SessionDialog final : public SessionDialogWindow::Listener {
public:
    using FinderOpener = std::unique_ptr<SessionFinder> (*)(const std::string& address);

    SessionDialog(SessionDialogWindow& window, FinderOpener openFinder);

    // Runs the dialog modally; on 1 and 2 session holds the game.
    int run(std::unique_ptr<Session>& session);

    void connectionChosen() override;
    void gameDoubleClicked() override;
    void createClicked() override;
    void cancelled() override;
    void timerTicked() override;

private:
    void reset();
    void closeConnection();
    void stopTimer();
    bool openSelectedConnection();
    bool refreshSessionList();
    void endWith(int result, std::unique_ptr<Session> session);

    SessionDialogWindow& window_;
    FinderOpener openFinder_;
    std::vector<std::string> connectionList_;
    std::vector<SessionDescription> sessionList_;
    std::unique_ptr<SessionFinder> finder_; // while a connection is open
    std::unique_ptr<Session> session_;      // the game joined or created
    std::string address_;                   // where the last connection looked
    bool timerRunning_ = false;
};
