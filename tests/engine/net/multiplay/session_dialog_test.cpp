/*
 * Drives SessionDialog through fakes and checks what it shows, what it opens and what it returns.
 * FakeWindow::run hands control to each test's script, which plays the user by calling the
 * dialog's Listener and inspects the window's recorded state between calls. The dialog opens
 * finders through openFakeFinder, and FakeFinder answers from the FinderScript that the global
 * script points at. The fixture sets that pointer for the life of each test, so every finder must
 * be made and destroyed inside a test. The fixture's session receives whatever the dialog joined
 * or created.
 */
#include "fake_session.h"
#include "net/multiplay/session_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A window that records what it shows and plays the user's part from a script.
class FakeWindow final : public SessionDialogWindow {
public:
    using Script = std::function<void(FakeWindow&, Listener&)>;

    explicit FakeWindow(Script script) : script_(std::move(script)) {}

    void setConnections(const std::vector<std::string>& names) override { connections = names; }
    void selectConnection(int index) override { connection = index; }
    int selectedConnection() const override { return connection; }
    void setGames(const std::vector<std::string>& names) override { games = names; }
    int selectedGame() const override { return game; }
    void enable(SessionDialogControl control, bool on) override { enabled[control] = on; }
    std::string nameText() const override { return name; }
    void setNameText(const std::string& text) override { name = text; }
    void showMessage(const std::string& text, const std::string& title, DialogIcon icon) override {
        // Each message is recorded as title, colon, text and an icon mark. For example, a warning
        // with title "DirPlay Error" becomes "DirPlay Error: Unable to open TCP/IP (!)", which is
        // the exact string the failure cases compare against.
        messages.push_back(title + ": " + text + (icon == DialogIcon::Warning ? " (!)" : " (i)"));
    }
    bool askAddress(std::string& address) override {
        // The address the dialog proposes is kept before anything else, so a test can check it
        // even when the user cancels.
        offeredAddress = address;
        // Returning false plays a user who cancels the prompt; otherwise the typed address
        // replaces the proposed one.
        if (!acceptAddress) return false;
        address = typedAddress;
        return true;
    }
    void startTimer(int milliseconds) override {
        timerInterval = milliseconds;
        // Starts are counted separately from the interval, so a test can tell one timer started
        // once from several restarts.
        ++timerStarts;
    }
    // An interval of 0 means no timer is running; the tests rely on that.
    void stopTimer() override { timerInterval = 0; }
    int run(Listener& listener) override {
        script_(*this, listener);
        // The script runs to completion inside run. If nothing called end during it, the window
        // reports -1.
        return ended ? result : -1;
    }
    void end(int value) override {
        result = value;
        ended = true;
    }

    // The user picks a connection from the list.
    void choose(Listener& listener, int index) {
        // The selection is set before the listener is notified, as a real list would do, so the
        // dialog reads the new index through selectedConnection.
        connection = index;
        listener.connectionChosen();
    }
    // operator[] inserts false for a control the dialog never touched, so an untouched control
    // counts as disabled.
    bool isEnabled(SessionDialogControl control) { return enabled[control]; }

    std::vector<std::string> connections;
    int connection = -1;
    std::vector<std::string> games;
    int game = -1;
    std::map<SessionDialogControl, bool> enabled;
    // The name starts as "not reset" so a test can see whether the dialog cleared it on opening.
    std::string name = "not reset";
    std::vector<std::string> messages;
    bool acceptAddress = true;
    std::string typedAddress = "127.0.0.1:5000";
    std::string offeredAddress;
    int timerInterval = 0;
    int timerStarts = 0;
    bool ended = false;
    int result = 0;

private:
    Script script_;
};

// A finder whose findings, failures and ways in the test sets.
struct FinderScript {
    // The index is clamped to the last entry. With {{}, {game}}, call 0 finds nothing and calls 1,
    // 2 and later all find the game.
    std::vector<std::vector<SessionDescription>> refreshes; // one per refresh; the last repeats
    bool refreshFails = false;
    bool joinFails = false;
    bool createFails = false;
    int refreshCalls = 0;
    std::vector<std::string> joined;  // the names of the sessions joined
    std::vector<std::string> created; // the names given to create
    std::vector<std::string> addresses;
    bool openFails = false;
    // The FakeFinder constructor raises this and its destructor lowers it, so a nonzero value
    // after a test means the dialog still holds a finder.
    int open = 0; // finders alive
};

// openFakeFinder and FakeFinder reach the current test's FinderScript only through this pointer,
// which is set only while a SessionDialogTest exists.
FinderScript* script = nullptr;

class FakeFinder final : public SessionFinder {
public:
    FakeFinder() { ++script->open; }
    ~FakeFinder() override { --script->open; }
    bool refresh(std::vector<SessionDescription>& found) override {
        // Failed calls are counted too, so refreshCalls tells how often the dialog asked, not how
        // often it succeeded.
        const size_t index = script->refreshCalls++;
        if (script->refreshFails) return false;
        if (!script->refreshes.empty())
            found = script->refreshes[std::min(index, script->refreshes.size() - 1)];
        return true;
    }
    // The first enumeration and later refreshes share one script and one call count.
    bool enumerate(std::vector<SessionDescription>& found) override { return refresh(found); }
    std::unique_ptr<Session> join(const SessionInstance& instance) override {
        if (script->joinFails) return nullptr;
        // Only the first instance byte is recorded, in decimal, so a game made with tag 2 shows up
        // as "2".
        script->joined.push_back(std::to_string(instance.bytes[0]));
        return std::make_unique<FakeSession>();
    }
    std::unique_ptr<Session> create(const std::string& name) override {
        if (script->createFails) return nullptr;
        script->created.push_back(name);
        return std::make_unique<FakeSession>();
    }
};

std::unique_ptr<SessionFinder> openFakeFinder(const std::string& address) {
    // The address is recorded before the failure check, so a failed open still shows what was
    // asked for.
    script->addresses.push_back(address);
    if (script->openFails) return nullptr;
    return std::make_unique<FakeFinder>();
}

SessionDescription game(const std::string& name, uint8_t tag) {
    SessionDescription description;
    description.name = name;
    // Only byte 0 is set; it is the tag that join records.
    description.instance.bytes[0] = tag;
    return description;
}

class SessionDialogTest : public ::testing::Test {
protected:
    // The pointer is set before any dialog exists and cleared afterwards, so no finder outlives
    // the script it reads.
    SessionDialogTest() { script = &finders; }
    ~SessionDialogTest() override { script = nullptr; }

    // Runs the dialog with the user's script; gives the result.
    int runDialog(FakeWindow& window) {
        SessionDialog dialog(window, openFakeFinder);
        return dialog.run(session);
    }

    FinderScript finders;
    std::unique_ptr<Session> session;
};

using C = SessionDialogControl;

TEST_F(SessionDialogTest, OpensWithoutAConnection) {
    bool checked = false;
    FakeWindow window([&](FakeWindow& w, SessionDialogWindow::Listener& l) {
        // Index 0 is the entry that means no connection, and it starts selected.
        EXPECT_THAT(w.connections, ElementsAre("<no connection>", "TCP/IP"));
        EXPECT_EQ(w.connection, 0);
        EXPECT_FALSE(w.isEnabled(C::Games));
        EXPECT_FALSE(w.isEnabled(C::Name));
        EXPECT_FALSE(w.isEnabled(C::Create));
        EXPECT_EQ(w.name, "");
        EXPECT_THAT(w.games, IsEmpty());
        EXPECT_EQ(w.timerStarts, 0);
        // Without a connection, create and double click do nothing.
        l.createClicked();
        // Neither create nor double click should reach a finder or end the dialog here.
        l.gameDoubleClicked();
        EXPECT_FALSE(w.ended);
        checked = true;
        l.cancelled();
    });
    EXPECT_EQ(runDialog(window), 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(session, nullptr);
    EXPECT_EQ(finders.open, 0);
}

TEST_F(SessionDialogTest, AConnectionListsGamesAndRefreshesEverySecond) {
    // The first enumeration finds nothing and the second finds the game, so the list starts with
    // its placeholder and changes on the first tick.
    finders.refreshes = {{}, {game("Found later", 1)}};
    FakeWindow window([&](FakeWindow& w, SessionDialogWindow::Listener& l) {
        w.choose(l, 1);
        EXPECT_EQ(w.offeredAddress, "127.0.0.1");
        EXPECT_THAT(finders.addresses, ElementsAre("127.0.0.1:5000"));
        EXPECT_TRUE(w.isEnabled(C::Name));
        EXPECT_TRUE(w.isEnabled(C::Create));
        EXPECT_THAT(w.games, ElementsAre("<no games found>"));
        EXPECT_FALSE(w.isEnabled(C::Games));
        EXPECT_EQ(w.timerInterval, 1000);
        l.timerTicked();
        EXPECT_THAT(w.games, ElementsAre("Found later"));
        EXPECT_TRUE(w.isEnabled(C::Games));
        // Ticking refreshes the list without starting the timer again.
        EXPECT_EQ(w.timerStarts, 1) << "one timer for the connection";
        l.cancelled();
    });
    EXPECT_EQ(runDialog(window), 0);
    EXPECT_EQ(finders.open, 0);
    EXPECT_THAT(window.messages, IsEmpty());
}

TEST_F(SessionDialogTest, ChoosingNoConnectionClosesTheOpenOne) {
    FakeWindow window([&](FakeWindow& w, SessionDialogWindow::Listener& l) {
        w.choose(l, 1);
        EXPECT_EQ(finders.open, 1);
        w.choose(l, 0);
        EXPECT_EQ(finders.open, 0);
        EXPECT_EQ(w.timerInterval, 0);
        EXPECT_FALSE(w.isEnabled(C::Games));
        EXPECT_FALSE(w.isEnabled(C::Name));
        EXPECT_FALSE(w.isEnabled(C::Create));
        // A tick that was already on its way does nothing now.
        l.timerTicked();
        // The single call is the connection's first enumeration; the tick after closing adds none.
        EXPECT_EQ(finders.refreshCalls, 1);
        l.cancelled();
    });
    EXPECT_EQ(runDialog(window), 0);
}

TEST_F(SessionDialogTest, CancellingTheConnectionSetUpShowsNothing) {
    FakeWindow window([&](FakeWindow& w, SessionDialogWindow::Listener& l) {
        w.acceptAddress = false;
        w.choose(l, 1);
        // Cancelling the address prompt puts the selection back on no connection.
        EXPECT_EQ(w.connection, 0);
        EXPECT_FALSE(w.isEnabled(C::Name));
        EXPECT_THAT(finders.addresses, IsEmpty());
        l.cancelled();
    });
    EXPECT_EQ(runDialog(window), 0);
    EXPECT_THAT(window.messages, IsEmpty());
}

TEST_F(SessionDialogTest, FailuresShowTheirMessagesAndLeaveTheDialogOpen) {
    const struct {
        const char* what;
        std::function<void(FinderScript&)> arrange;
        std::function<void(FakeWindow&, SessionDialogWindow::Listener&)> act;
        std::string message;
        bool connectionOpen;
    } cases[] = {
        {"open", [](FinderScript& f) { f.openFails = true; },
         [](FakeWindow& w, SessionDialogWindow::Listener& l) { w.choose(l, 1); },
         "DirPlay Error: Unable to open TCP/IP (!)", false},
        {"first enumeration", [](FinderScript& f) { f.refreshFails = true; },
         [](FakeWindow& w, SessionDialogWindow::Listener& l) { w.choose(l, 1); },
         "DirPlay Error: Unable to enumerate sessions (!)", false},
        {"later enumeration", [](FinderScript&) {},
         [](FakeWindow& w, SessionDialogWindow::Listener& l) {
             w.choose(l, 1);
             // The act lambda gets no FinderScript, so it makes later refreshes fail through the
             // global pointer, after the connection is already open.
             script->refreshFails = true;
             l.timerTicked();
         },
         "DirPlay Error: Unable to enumerate sessions (!)", false},
        {"empty name", [](FinderScript&) {},
         [](FakeWindow& w, SessionDialogWindow::Listener& l) {
             w.choose(l, 1);
             l.createClicked();
         },
         "DirectPlay Request: Please enter a name for the new game (i)", true},
        {"create", [](FinderScript& f) { f.createFails = true; },
         [](FakeWindow& w, SessionDialogWindow::Listener& l) {
             w.choose(l, 1);
             w.name = "New";
             l.createClicked();
         },
         "DirPlay Error: Unable to create new game (!)", true},
        {"join", [](FinderScript& f) { f.joinFails = true, f.refreshes = {{game("G", 1)}}; },
         [](FakeWindow& w, SessionDialogWindow::Listener& l) {
             w.choose(l, 1);
             w.game = 0;
             l.gameDoubleClicked();
         },
         "DirPlay Error: Unable to join game (!)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh script. Assigning into finders keeps script pointing at
        // the same object.
        finders = FinderScript{};
        c.arrange(finders);
        FakeWindow window([&](FakeWindow& w, SessionDialogWindow::Listener& l) {
            c.act(w, l);
            EXPECT_FALSE(w.ended);
            // Open and enumeration failures close the connection, leaving no finder, Create
            // disabled and no timer. Name, create and join failures keep all three.
            EXPECT_EQ(finders.open, c.connectionOpen ? 1 : 0);
            EXPECT_EQ(w.isEnabled(C::Create), c.connectionOpen);
            EXPECT_EQ(w.timerInterval != 0, c.connectionOpen);
            l.cancelled();
        });
        EXPECT_EQ(runDialog(window), 0);
        EXPECT_THAT(window.messages, ElementsAre(c.message));
        EXPECT_EQ(session, nullptr);
    }
}

TEST_F(SessionDialogTest, ANamedGameIsCreated) {
    FakeWindow window([&](FakeWindow& w, SessionDialogWindow::Listener& l) {
        w.choose(l, 1);
        w.name = "Friday Game";
        l.createClicked();
        // Creating a game stops the refresh timer.
        EXPECT_EQ(w.timerInterval, 0);
    });
    // A created game gives 2, while a joined game gives 1 below.
    EXPECT_EQ(runDialog(window), 2);
    EXPECT_THAT(finders.created, ElementsAre("Friday Game"));
    EXPECT_NE(session, nullptr);
    // The finder is gone once the dialog ends, though the session it made lives on in the fixture.
    EXPECT_EQ(finders.open, 0);
}

TEST_F(SessionDialogTest, ADoubleClickedGameIsJoinedOnlyWhenOneIsSelected) {
    finders.refreshes = {{game("First", 1), game("Second", 2)}};
    FakeWindow window([&](FakeWindow& w, SessionDialogWindow::Listener& l) {
        w.choose(l, 1);
        EXPECT_THAT(w.games, ElementsAre("First", "Second"));
        // With two games listed, -1 and 2 both fall outside the valid indexes 0 and 1, so neither
        // double click may join.
        for (int outside : {-1, 2}) {
            w.game = outside;
            l.gameDoubleClicked();
        }
        EXPECT_FALSE(w.ended);
        w.game = 1;
        l.gameDoubleClicked();
    });
    EXPECT_EQ(runDialog(window), 1);
    // Index 1 is the game tagged 2, and its tag is what join recorded.
    EXPECT_THAT(finders.joined, ElementsAre("2"));
    EXPECT_NE(session, nullptr);
}

TEST_F(SessionDialogTest, TheNameOfANewGameIsCutAt259Characters) {
    FakeWindow window([&](FakeWindow& w, SessionDialogWindow::Listener& l) {
        w.choose(l, 1);
        w.name = std::string(300, 'n');
        l.createClicked();
    });
    EXPECT_EQ(runDialog(window), 2);
    ASSERT_EQ(finders.created.size(), 1u);
    // A 300-character name reaches create cut to 259 characters.
    EXPECT_EQ(finders.created[0].size(), 259u);
}

TEST_F(SessionDialogTest, AnyOtherEndGivesZero) {
    // The script ends the dialog directly with 5 and never uses the listener; the dialog still
    // returns 0.
    FakeWindow window([&](FakeWindow& w, SessionDialogWindow::Listener&) { w.end(5); });
    EXPECT_EQ(runDialog(window), 0);
}

} // namespace
