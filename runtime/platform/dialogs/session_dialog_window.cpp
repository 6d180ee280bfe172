/*
 * Implements the session dialog window with FLTK: a modal window with a connection choice, a games
 * list, a name field and Create and Cancel buttons, laid out in dialog units. Widget callbacks and
 * a repeating timer forward events to the Listener given to run, which turns FLTK's event loop
 * until the listener calls end; the value passed to end becomes run's result.
 * openSessionDialogWindow opens the X display itself first and returns null when none can be
 * reached. The games list is refilled only when its names change, so the user's selection survives
 * the periodic refreshes.
 */
#include "platform/dialogs/session_dialog_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <cstdlib>
#include <initializer_list>

namespace {

// The layout is given in dialog units of an 8-point dialog font: a unit is 3/2 of a
// pixel across and 13/8 down.
int across(int units) { return units * 3 / 2; }
// Both functions round down: the window's 190 by 199 units come to 285 by 323 pixels.
int down(int units) { return units * 13 / 8; }
// The text size that fits the layout.
constexpr Fl_Fontsize textSize = 12;

// FLTK's menus read '/' as a submenu, '\' as an escape, '&' as a shortcut mark and a
// leading '_' as a divider; names are shown as they are.
std::string menuLabel(const std::string& name) {
    // "a/b&c" becomes "a\/b&&c"; a leading "_" is escaped while a later one is kept as it is.
    std::string label;
    for (char c : name) {
        if (c == '/' || c == '\\' || (c == '_' && label.empty())) label += '\\';
        if (c == '&') label += '&';
        label += c;
    }
    return label;
}

// FLTK ends the process when it cannot reach the display, so it is opened here first.
bool openDisplay() {
    // A set fl_display means FLTK already has a connection.
    if (fl_display) return true;
    const char* name = std::getenv("DISPLAY");
    // Without DISPLAY nothing is opened, and FLTK never gets the chance to end the process.
    if (!name || !*name) return false;
    // A failed open returns null here instead of ending the process.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // FLTK then uses this connection instead of opening its own.
    fl_open_display(display);
    return true;
}

class FltkSessionDialog final : public SessionDialogWindow {
public:
    FltkSessionDialog()
        : window_(across(190), down(199), "Start Multiplayer Game"),
          connectionLabel_(across(10), down(11), across(170), down(8), "Connection"),
          connection_(across(10), down(22), across(170), down(12)),
          gamesLabel_(across(10), down(42), across(170), down(8), "Games in progress"),
          games_(across(10), down(53), across(170), down(82)),
          nameLabel_(across(10), down(144), across(170), down(8), "Name for new game"),
          name_(across(10), down(155), across(170), down(12)),
          create_(across(10), down(178), across(67), down(14), "Create new game"),
          cancel_(across(135), down(178), across(45), down(14), "Cancel") {
        // end() closes the window's group, so the widgets built above are its children; set_modal
        // keeps input away from other windows while the dialog shows.
        window_.end();
        window_.set_modal();
        // The close box reaches closed, which forwards it as a cancel.
        window_.callback(closed, this);
        for (Fl_Box* label : {&connectionLabel_, &gamesLabel_, &nameLabel_})
            label->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
        for (Fl_Widget* widget :
             std::initializer_list<Fl_Widget*>{&connectionLabel_, &connection_, &gamesLabel_,
                                               &games_, &nameLabel_, &name_, &create_, &cancel_})
            widget->labelsize(textSize);
        connection_.textsize(textSize);
        games_.textsize(textSize);
        name_.textsize(textSize);
        // The choice reports every change of selection at once.
        connection_.when(FL_WHEN_CHANGED);
        connection_.callback(connectionPicked, this);
        // format_char(0) turns off the browser's '@' formatting codes, so game names are shown as
        // they are.
        games_.format_char(0);
        // Every release calls back, even without a change, so that a second click on the game
        // already selected still counts as a double-click.
        games_.when(FL_WHEN_RELEASE_ALWAYS);
        games_.callback(gamesClicked, this);
        create_.callback(createPressed, this);
        cancel_.callback(cancelPressed, this);
    }

    // The timer callback holds this pointer, so it is removed before the widgets go.
    ~FltkSessionDialog() override { stopTimer(); }

    void setConnections(const std::vector<std::string>& names) override {
        connection_.clear();
        // One item is added per name, so each index matches the names vector.
        for (const std::string& name : names) connection_.add(menuLabel(name).c_str());
    }
    void selectConnection(int index) override { connection_.value(index); }
    int selectedConnection() const override { return connection_.value(); }

    void setGames(const std::vector<std::string>& names) override {
        // Refilling the same entries would drop the user's selection every second.
        if (names == shownGames_) return;
        shownGames_ = names;
        games_.clear();
        for (const std::string& name : names) games_.add(name.c_str());
    }
    // The browser counts lines from 1 and gives 0 for no selection, so this returns a 0-based
    // index, or -1.
    int selectedGame() const override { return games_.value() - 1; }

    void enable(SessionDialogControl control, bool enabled) override {
        Fl_Widget* widget = widgetOf(control);
        if (enabled)
            widget->activate();
        else
            widget->deactivate();
    }

    std::string nameText() const override { return name_.value(); }
    void setNameText(const std::string& text) override { name_.value(text.c_str()); }

    void showMessage(const std::string& text, const std::string& title, DialogIcon icon) override {
        fl_message_title(title.c_str());
        // Only Warning uses the alert; every other icon shows a plain message.
        if (icon == DialogIcon::Warning)
            fl_alert("%s", text.c_str());
        else
            fl_message("%s", text.c_str());
    }

    bool askAddress(std::string& address) override {
        fl_message_title("TCP/IP");
        const char* answer = fl_input(
            "Address of the machine to look for games on (host or host:port):", address.c_str());
        // Cancel gives null, and address is then left as it was.
        if (!answer) return false;
        address = answer;
        return true;
    }

    void startTimer(int milliseconds) override {
        // Stopping first keeps a second start from leaving two timers running.
        stopTimer();
        // FLTK takes seconds, so 1000 milliseconds become 1.0.
        interval_ = milliseconds / 1000.0;
        Fl::add_timeout(interval_, ticked, this);
    }
    void stopTimer() override { Fl::remove_timeout(ticked, this); }

    int run(Listener& listener) override {
        listener_ = &listener;
        ended_ = false;
        result_ = 0;
        window_.show();
        while (!ended_) Fl::wait();
        // The timer is stopped before the window hides, so no tick reaches the listener after run
        // returns.
        stopTimer();
        window_.hide();
        // flush pushes the hide to the display at once.
        Fl::flush();
        // Clearing the listener makes any later callback do nothing.
        listener_ = nullptr;
        return result_;
    }

    void end(int result) override {
        // end only records the result; the loop in run sees it on its next pass.
        result_ = result;
        ended_ = true;
    }

private:
    Fl_Widget* widgetOf(SessionDialogControl control) {
        switch (control) {
        case SessionDialogControl::Cancel: return &cancel_;
        case SessionDialogControl::Create: return &create_;
        case SessionDialogControl::Name: return &name_;
        case SessionDialogControl::Games: return &games_;
        case SessionDialogControl::Connection: return &connection_;
        }
        // Reached only for a value outside the enum.
        return &cancel_;
    }

    static FltkSessionDialog& self(void* data) { return *static_cast<FltkSessionDialog*>(data); }

    // The window's callback runs for the close box and for Escape; Escape does nothing.
    static void closed(Fl_Widget*, void* data) {
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        if (self(data).listener_) self(data).listener_->cancelled();
    }
    static void connectionPicked(Fl_Widget*, void* data) {
        if (self(data).listener_) self(data).listener_->connectionChosen();
    }
    static void gamesClicked(Fl_Widget*, void* data) {
        // event_clicks is above 0 for the second click of a double-click.
        if (Fl::event() == FL_RELEASE && Fl::event_clicks() > 0 && self(data).listener_)
            self(data).listener_->gameDoubleClicked();
    }
    static void createPressed(Fl_Widget*, void* data) {
        if (self(data).listener_) self(data).listener_->createClicked();
    }
    static void cancelPressed(Fl_Widget*, void* data) {
        if (self(data).listener_) self(data).listener_->cancelled();
    }
    static void ticked(void* data) {
        // Rescheduling first keeps the timer going at the same interval whatever the listener
        // does.
        Fl::repeat_timeout(self(data).interval_, ticked, data);
        if (self(data).listener_) self(data).listener_->timerTicked();
    }

    // Declared first, the window is built before the widgets, which join it as they are built, and
    // it is destroyed after them.
    Fl_Double_Window window_;
    Fl_Box connectionLabel_;
    Fl_Choice connection_;
    Fl_Box gamesLabel_;
    Fl_Hold_Browser games_;
    Fl_Box nameLabel_;
    Fl_Input name_;
    Fl_Button create_;
    Fl_Button cancel_;

    // Set only while run is under way.
    Listener* listener_ = nullptr;
    // The names last put in the list, compared by setGames.
    std::vector<std::string> shownGames_;
    double interval_ = 1.0;
    bool ended_ = false;
    int result_ = 0;
};

} // namespace

std::unique_ptr<SessionDialogWindow> openSessionDialogWindow() {
    // Null when no display can be reached, so every caller has to handle that case.
    if (!openDisplay()) return nullptr;
    return std::make_unique<FltkSessionDialog>();
}
