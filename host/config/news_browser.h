#pragma once

#include <QWidget>

// The browser inside the news window: a web view in the program, a stand-in in tests, so
// that the dialog's own logic runs without a network.
class NewsBrowser : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Starts loading the page at the address.
    virtual void navigate(const QString& address) = 0;

signals:
    // The user followed a link inside the page, which the browser did not load itself.
    void linkFollowed(const QString& address);
};
