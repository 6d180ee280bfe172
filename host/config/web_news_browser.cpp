/*
 * Builds the news view, whose page loads nothing the user asks for itself and hands each target
 * address to a callback that the widget turns into its linkFollowed signal. A clicked link goes
 * through NewsPage. A link that wants its own window gets a short-lived NewWindowPage, whose first
 * navigation request delivers the address. makeWebNewsBrowser creates the widget only where the
 * engine can start.
 */
#include "config/web_news_browser.h"

#include "config/web_engine_sandbox.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

namespace {

using LinkHandler = std::function<void(const QUrl&)>;

// Made for a link that asks for a window of its own: it only learns where the link leads.
class NewWindowPage : public QWebEnginePage {
public:
    NewWindowPage(LinkHandler follow, QObject* parent)
        : QWebEnginePage(parent), follow_(std::move(follow)) {}

protected:
    // The first request carries the target. The page then schedules its own deletion and refuses
    // the request, so nothing loads.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        follow_(url);
        deleteLater();
        return false;
    }

private:
    LinkHandler follow_;
};

// Stays on the news page: a followed link goes to the handler instead.
class NewsPage : public QWebEnginePage {
public:
    NewsPage(LinkHandler follow, QObject* parent)
        : QWebEnginePage(parent), follow_(std::move(follow)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (type == NavigationTypeLinkClicked) {
            follow_(url);
            return false;
        }
        // Other navigations, such as the view's own load of the news address, are decided by the
        // base class.
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    // The new page is parented to this page, so it is freed along with it if no request ever
    // arrives.
    QWebEnginePage* createWindow(WebWindowType) override {
        return new NewWindowPage(follow_, this);
    }

private:
    LinkHandler follow_;
};

} // namespace

WebNewsBrowser::WebNewsBrowser(QWidget* parent) : NewsBrowser(parent) {
    view_ = new QWebEngineView(this);
    view_->setPage(
        new NewsPage([this](const QUrl& url) { emit linkFollowed(url.toString()); }, view_));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

void WebNewsBrowser::navigate(const QString& address) { view_->load(QUrl(address)); }

// Checked before any engine object exists, because otherwise the engine would end the whole
// process as root.
NewsBrowser* makeWebNewsBrowser() { return webEngineCanStartHere() ? new WebNewsBrowser : nullptr; }
