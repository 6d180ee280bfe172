#pragma once

#include "config/news_browser.h"

class QWebEngineView;

// The news browser of the program: a web view that loads the news page itself and reports,
// instead of loading them, the links the user follows and the pages it would open in windows
// of their own.
class WebNewsBrowser : public NewsBrowser {
    Q_OBJECT

public:
    explicit WebNewsBrowser(QWidget* parent = nullptr);

    void navigate(const QString& address) override;

private:
    QWebEngineView* view_;
};

// A web news browser, or none where the web engine cannot start (see web_engine_sandbox.h).
NewsBrowser* makeWebNewsBrowser();
