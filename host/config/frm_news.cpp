/*
 * Builds the news window: a framed browser of fixed size, or a note when there is no browser,
 * above an OK button. When a browser is given, each followed link passes through isWebAddress
 * before it reaches openUrl, and the news page starts loading last.
 */
#include "config/frm_news.h"

#include "config/dialog_texts.h"
#include "config/maker_links.h"
#include "config/news_browser.h"
#include "config/page_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kBrowserWidth = 673;
constexpr int kBrowserHeight = 473;

// A page can link to anything: local files, other programs' handlers. Only web pages go on to
// the desktop's opener.
bool isWebAddress(const QString& address) {
    // The scheme is compared without regard to case, so HTTPS addresses pass; a relative address
    // has an empty scheme and is refused.
    const QString scheme = QUrl(address).scheme();
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

QWidget* notShownNote() {
    auto* note = named(new QLabel(texts::kNewsNotShown), "lblNewsNotShown");
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    return note;
}

} // namespace

frmNews::frmNews(NewsBrowser* browser, std::function<void(const std::string&)> openUrl,
                 QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmNews");
    setWindowTitle(QString());
    QWidget* shown = browser ? named<QWidget>(browser, "WebBrowser1") : notShownNote();
    // The same fixed size for browser or note, together with SetFixedSize below, keeps the window
    // from being resized.
    shown->setFixedSize(kBrowserWidth, kBrowserHeight);
    auto* news = frame("FramePlus1", texts::kNewsFrame);
    (new QVBoxLayout(news))->addWidget(shown);
    auto* cmdOK = named(new QPushButton(texts::kOk), "cmdOK");
    cmdOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(news);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK only hides the window, which keeps its page for the next showing.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    if (!browser) return;
    // openUrl is moved into the handler, which keeps it for as long as the connection lasts.
    connect(browser, &NewsBrowser::linkFollowed, this,
            [openUrl = std::move(openUrl)](const QString& address) {
                if (isWebAddress(address)) openUrl(address.toStdString());
            });
    // Navigation begins only after the link handler has been connected.
    browser->navigate(links::kNews);
}
