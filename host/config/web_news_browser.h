#pragma once

#include "config/news_browser.h"

class QWebEngineView;

// The news browser of the program: a web view that loads the news page itself and hands
// every link the user follows on to the desktop's browser.
class WebNewsBrowser : public NewsBrowser {
    Q_OBJECT

  public:
    explicit WebNewsBrowser(QWidget* parent = nullptr);

    void navigate(const QString& address) override;

  private:
    QWebEngineView* view_;
};
