/*
 * Adds a one-time event filter to a window, then moves the window to the top-left corner of its
 * screen's free area. The filter waits for the window manager's frame to appear, then shrinks and
 * moves the framed window into that area.
 */
#include "config/free_area_placement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The nearest start of a span of the given length that lies within first to last.
int within(int start, int length, int first, int last) {
    // E.g. start 1900, length 200 and range 0 to 1919 give 1720. A span longer than the range
    // starts at first.
    return std::max(first, std::min(start, last - length + 1));
}

class FreeAreaPlacement : public QObject {
public:
    explicit FreeAreaPlacement(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Returning false lets every event go on to the window as usual.
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) fitOnceFramed();
        return false;
    }

private:
    void fitOnceFramed() {
        const QRect frame = window_->frameGeometry();
        const QRect client = window_->geometry();
        // Until the window manager adds a frame, the frame and client geometry are equal, so
        // nothing is done yet.
        if (frame == client) return;
        // Once only, and not again for the events that the fitting itself brings.
        window_->removeEventFilter(this);
        // deleteLater is used instead of delete because the object is still inside its own event
        // handler.
        deleteLater();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        const QRect room = window_->screen()->availableGeometry();
        window_->resize(client.size().boundedTo(room.size().shrunkBy(margins)));
        // The margins are the frame's width on each side. The window is shrunk so that it fits
        // together with them, then moved by its framed size.
        const QSize framed = window_->size().grownBy(margins);
        window_->move(within(frame.left(), framed.width(), room.left(), room.right()),
                      within(frame.top(), framed.height(), room.top(), room.bottom()));
    }

    QWidget* window_;
};

} // namespace

void placeWithinFreeArea(QWidget* window) {
    window->move(window->screen()->availableGeometry().topLeft());
    new FreeAreaPlacement(window);
}
