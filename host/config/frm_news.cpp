#include "config/frm_news.h"

#include "config/dialog_texts.h"
#include "config/maker_links.h"
#include "config/news_browser.h"
#include "config/page_widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kBrowserWidth = 673;
constexpr int kBrowserHeight = 473;

} // namespace

frmNews::frmNews(NewsBrowser* browser, std::function<void(const std::string&)> openUrl,
                 QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmNews");
    setWindowTitle(QString());
    browser->setObjectName("WebBrowser1");
    browser->setFixedSize(kBrowserWidth, kBrowserHeight);
    auto* news = frame("FramePlus1", texts::kNewsFrame);
    (new QVBoxLayout(news))->addWidget(browser);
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
    connect(
        browser, &NewsBrowser::linkFollowed, this,
        [openUrl = std::move(openUrl)](const QString& address) { openUrl(address.toStdString()); });
    browser->navigate(links::kNews);
}
