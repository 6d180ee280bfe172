/*
 * Runs the game-choosing dialog over a SessionDialogWindow: run fills the connection list and runs
 * the window with this dialog, whose handlers react while it runs. Choosing a connection asks for
 * an address, opens a session finder and lists its games, refreshing them on a 1-second window
 * timer. Joining or creating a game ends the window with 1 or 2, and run then hands that session
 * to the caller.
 */
#include "net/multiplay/session_dialog.h"

namespace {

constexpr int refreshMilliseconds = 1000;
// The name field holds at most this many characters of a new game's name.
constexpr size_t maxGameNameLength = 259;

// The texts the dialog shows.
constexpr const char* noConnection = "<no connection>";
constexpr const char* tcpIpConnection = "TCP/IP";
constexpr const char* noGamesFound = "<no games found>";
constexpr const char* requestTitle = "DirectPlay Request";
constexpr const char* errorTitle = "DirPlay Error";
constexpr const char* enterName = "Please enter a name for the new game";
constexpr const char* unableToOpen = "Unable to open ";
constexpr const char* unableToEnumerate = "Unable to enumerate sessions";
constexpr const char* unableToJoin = "Unable to join game";
constexpr const char* unableToCreate = "Unable to create new game";

// The address the connection's set-up offers first: this machine.
constexpr const char* firstAddress = "127.0.0.1";

} // namespace

SessionDialog::SessionDialog(SessionDialogWindow& window, FinderOpener openFinder)
    : window_(window), openFinder_(openFinder), address_(firstAddress) {}

int SessionDialog::run(std::unique_ptr<Session>& session) {
    // Entry 0 stands for no connection, which openSelectedConnection refuses to open.
    connectionList_ = {noConnection, tcpIpConnection};
    window_.setConnections(connectionList_);
    timerRunning_ = false;
    reset();
    int result = window_.run(*this);
    closeConnection();
    // Any other end code counts as 0; only 1 and 2 move the session out to the caller.
    if (result != 1 && result != 2) result = 0;
    if (result != 0) session = std::move(session_);
    // Cleared either way, so a session that was not handed over is closed here.
    session_.reset();
    sessionList_.clear();
    connectionList_.clear();
    return result;
}

void SessionDialog::reset() {
    // Back to choosing a connection: the finder and timer are gone, and the other controls are
    // disabled and emptied.
    closeConnection();
    window_.selectConnection(0);
    for (auto control :
         {SessionDialogControl::Games, SessionDialogControl::Create, SessionDialogControl::Name})
        window_.enable(control, false);
    window_.setNameText("");
    window_.setGames({});
}

void SessionDialog::stopTimer() {
    if (timerRunning_) window_.stopTimer();
    timerRunning_ = false;
}

void SessionDialog::closeConnection() {
    stopTimer();
    finder_.reset();
}

void SessionDialog::connectionChosen() {
    if (openSelectedConnection()) {
        window_.enable(SessionDialogControl::Name, true);
        window_.enable(SessionDialogControl::Create, true);
    } else {
        reset();
    }
}

// The connection's set-up asks where to look; cancelling it is no error.
bool SessionDialog::openSelectedConnection() {
    const int index = window_.selectedConnection();
    if (index < 1 || index >= static_cast<int>(connectionList_.size())) return false;
    closeConnection();
    // A copy is edited so that a cancelled prompt keeps the last address; the first prompt offers
    // 127.0.0.1.
    std::string address = address_;
    if (!window_.askAddress(address)) return false;
    address_ = address;
    finder_ = openFinder_(address);
    if (!finder_) {
        window_.showMessage(unableToOpen + connectionList_[index], errorTitle, DialogIcon::Warning);
        return false;
    }
    // A finder that cannot list games is closed rather than kept.
    if (refreshSessionList()) return true;
    closeConnection();
    return false;
}

bool SessionDialog::refreshSessionList() {
    if (!finder_) return false;
    sessionList_.clear();
    window_.enable(SessionDialogControl::Games, true);
    std::vector<SessionDescription> found;
    if (!finder_->refresh(found)) {
        closeConnection();
        window_.showMessage(unableToEnumerate, errorTitle, DialogIcon::Warning);
        return false;
    }
    // The timer starts with the first successful listing and is not restarted by later refreshes.
    if (!timerRunning_) {
        timerRunning_ = true;
        window_.startTimer(refreshMilliseconds);
    }
    sessionList_ = found;
    std::vector<std::string> names;
    for (const SessionDescription& session : sessionList_) names.push_back(session.name);
    // When no games are found, a placeholder is shown in a disabled list; sessionList_ is empty,
    // so gameDoubleClicked rejects any index.
    if (names.empty()) {
        window_.setGames({noGamesFound});
        window_.enable(SessionDialogControl::Games, false);
    } else {
        window_.setGames(names);
    }
    return true;
}

void SessionDialog::gameDoubleClicked() {
    if (!finder_) return;
    const int index = window_.selectedGame();
    if (index < 0 || index >= static_cast<int>(sessionList_.size())) return;
    std::unique_ptr<Session> joined = finder_->join(sessionList_[index].instance);
    if (!joined) {
        window_.showMessage(unableToJoin, errorTitle, DialogIcon::Warning);
        return;
    }
    endWith(1, std::move(joined));
}

void SessionDialog::createClicked() {
    if (!finder_) return;
    // The name is cut to 259 characters before the empty check.
    const std::string name = window_.nameText().substr(0, maxGameNameLength);
    if (name.empty()) {
        window_.showMessage(enterName, requestTitle, DialogIcon::Information);
        return;
    }
    std::unique_ptr<Session> created = finder_->create(name);
    if (!created) {
        window_.showMessage(unableToCreate, errorTitle, DialogIcon::Warning);
        return;
    }
    endWith(2, std::move(created));
}

void SessionDialog::cancelled() {
    closeConnection();
    window_.end(0);
}

void SessionDialog::timerTicked() {
    // A failed refresh has already closed the connection and shown an error; reset then clears the
    // controls. Ticks that arrive after the timer stopped are ignored.
    if (timerRunning_ && !refreshSessionList()) reset();
}

void SessionDialog::endWith(int result, std::unique_ptr<Session> session) {
    // The finder stays open until run's closeConnection, after the window ends.
    stopTimer();
    session_ = std::move(session);
    window_.end(result);
}
