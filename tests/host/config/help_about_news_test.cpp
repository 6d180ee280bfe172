/*
 * Checks the help and about pages and the News window of the settings dialog. HelpAndAboutPages
 * adds clickLink, which clicks a LinkLabel the way a user would; NewsWindow installs a browser
 * factory in newsBrowser before open builds the dialog, and news finds the News window among the
 * dialog's children. The tests watch openedUrls for what goes to the desktop opener and
 * navigations for what the news view loads. They cover the key grid, the link buttons and labels,
 * the credits window, and the News window with a working browser, a failing one and none.
 */
#include "support/dialog_harness.h"

#include "config/controls/link_label.h"
#include "config/maker_links.h"
#include "config/program_version.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class HelpAndAboutPages : public DialogTest {
protected:
    // QTest::mouseClick clicks at the widget's centre, so the label is first sized to its hint to
    // give the click an area to land on.
    void clickLink(const char* name) {
        auto* link = control<LinkLabel>(name);
        link->resize(link->sizeHint());
        QTest::mouseClick(link, Qt::LeftButton);
    }
};

TEST_F(HelpAndAboutPages, TheKeyGridShowsTheKeysAndTheirActions) {
    open();
    auto* grid = control<QTableWidget>("flexKeys");
    // Column 0 is hidden and holds no items; each key sits in column 1 and its action in column 2.
    ASSERT_EQ(grid->rowCount(), 36);
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_FALSE(grid->isColumnHidden(1));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Key");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Action");
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    const auto row = [grid](int at) {
        return std::pair{grid->item(at, 1)->text().toStdString(),
                         grid->item(at, 2)->text().toStdString()};
    };
    EXPECT_EQ(row(0), (std::pair<std::string, std::string>{"F1", "Show help"}));
    EXPECT_EQ(row(2),
              (std::pair<std::string, std::string>{"F4", "Enable / Disable random settings"}));
    EXPECT_EQ(row(11), (std::pair<std::string, std::string>{"-", "Decrese speed"}));
    // Two keys, L and T, share the same action text.
    EXPECT_EQ(row(15), (std::pair<std::string, std::string>{"L", "Randomise tunnel settings"}));
    EXPECT_EQ(row(16), (std::pair<std::string, std::string>{"T", "Randomise tunnel settings"}));
    EXPECT_EQ(row(35),
              (std::pair<std::string, std::string>{"Page down", "Show next configuration page"}));
    // No row in the grid lists F3.
    for (int at = 0; at < grid->rowCount(); ++at) {
        EXPECT_EQ(grid->item(at, 0), nullptr) << at;
        EXPECT_NE(row(at).first, "F3");
    }
}

TEST_F(HelpAndAboutPages, EachLinkButtonOpensWhatItsLabelOpens) {
    open();
    // The mail button and its label open a mailto link built from the running program version,
    // while the label shows the plain address.
    const std::string mail = links::mailLink(programVersion());
    const struct {
        const char* button;
        const char* label;
        std::string opens;
        std::string shows;
    } pairs[] = {
        {"cmdWebsite", "lblWebsite", links::kWebSite, links::kWebSite},
        {"cmdEmail", "Label2", mail, links::kMailAddress},
        {"cmdForums", "lblForums", links::kForums, links::kForums},
    };
    for (const auto& pair : pairs) {
        openedUrls.clear();
        click(pair.button);
        clickLink(pair.label);
        // The button and the label each open the same link once, so two equal entries are
        // expected.
        EXPECT_EQ(openedUrls, (std::vector<std::string>{pair.opens, pair.opens})) << pair.button;
        EXPECT_EQ(control<LinkLabel>(pair.label)->text().toStdString(), pair.shows);
    }
}

TEST_F(HelpAndAboutPages, ThanksToShowsAFreshCreditsWindowEachTime) {
    open();
    for (int showing = 0; showing < 2; ++showing) {
        clickLink("Label1");
        // The QPointer turns null once the window is destroyed, which the check after the deferred
        // deletes relies on.
        QPointer<QDialog> credits = dialog->findChild<QDialog*>("frmThanksTo");
        ASSERT_TRUE(credits);
        EXPECT_TRUE(credits->isVisible());
        EXPECT_TRUE(credits->isModal());
        EXPECT_TRUE(credits->windowTitle().isEmpty());
        credits->findChild<QPushButton*>("cmdOK")->click();
        // Runs pending deleteLater requests, so a window closed by OK is gone before the next
        // showing looks for a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(credits) << "the credits window outlives its showing";
    }
}

class NewsWindow : public DialogTest {
protected:
    // Installs the factory from standInBrowsers before any test calls open.
    void SetUp() override { newsBrowser = standInBrowsers(); }
    QDialog* news() { return dialog->findChild<QDialog*>("frmNews"); }
};

TEST_F(NewsWindow, TheNewsPageLoadsWhenTheDialogOpensAndShowsWithoutLoadingAgain) {
    open();
    // Opening the dialog loads the news page once, before the News window is ever shown.
    EXPECT_EQ(navigations, std::vector<QString>{links::kNews});
    ASSERT_TRUE(news());
    EXPECT_FALSE(news()->isVisible());
    EXPECT_TRUE(control<QPushButton>("btnNews")->isEnabled());

    for (int showing = 0; showing < 2; ++showing) {
        click("btnNews");
        EXPECT_TRUE(news()->isVisible());
        EXPECT_TRUE(news()->isModal());
        news()->findChild<QPushButton*>("cmdOK")->click();
        EXPECT_FALSE(news()->isVisible());
    }
    // Showing and closing the window twice loads nothing more.
    EXPECT_EQ(navigations.size(), 1u);
    EXPECT_NE(news()->findChild<StandInBrowser*>("WebBrowser1"), nullptr);
}

// A page may link to anything; only web pages go on to the desktop's opener.
TEST_F(NewsWindow, OnlyWebLinksFollowedInTheNewsOpenWithTheDesktop) {
    open();
    auto* browser = news()->findChild<StandInBrowser*>();
    const char* followed[] = {
        "http://www.kaleidon.example/kaleidon/story.htm",
        "HTTPS://www.kaleidon.example/kaleidon/secure.htm",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@kaleidon.example",
        "ftp://www.kaleidon.example/file",
        "smb://server/share",
        "x-scheme-handler-of-some-program:do-something",
        "www.kaleidon.example/no-scheme.htm",
        "",
    };
    // Only the http and HTTPS addresses are passed on, the scheme matched in any case; file,
    // script, mail and other schemes, a bare host and the empty string are all dropped.
    for (const char* address : followed) emit browser->linkFollowed(address);
    EXPECT_EQ(openedUrls,
              (std::vector<std::string>{"http://www.kaleidon.example/kaleidon/story.htm",
                                        "HTTPS://www.kaleidon.example/kaleidon/secure.htm"}));
    // Following a link loads nothing into the news view itself.
    EXPECT_EQ(navigations.size(), 1u);
}

// The web view is one optional part: where it cannot start, the rest of the dialog works and
// the News window says so.
TEST_F(NewsWindow, ABrowserThatCannotStartLeavesANoteInTheNewsWindow) {
    // A factory that returns nullptr is a browser that fails to start, unlike the null factory in
    // the last test, which disables the button instead.
    newsBrowser = [] { return nullptr; };
    open();
    EXPECT_EQ(control<QTabWidget>("tab")->currentIndex(), 9);
    ASSERT_TRUE(news());
    EXPECT_EQ(news()->findChild<NewsBrowser*>(), nullptr);
    click("btnNews");
    EXPECT_TRUE(news()->isVisible());
    auto* note = news()->findChild<QLabel*>("lblNewsNotShown");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "The news cannot be shown.");
    EXPECT_TRUE(note->isVisible());
    news()->findChild<QPushButton*>("cmdOK")->click();
    EXPECT_FALSE(news()->isVisible());

    // Apply still works without any message and writes the default AA value.
    click("cmdApply");
    EXPECT_TRUE(messages.titles.empty());
    EXPECT_EQ(saved("General", "AA"), "False");
}

TEST_F(NewsWindow, WithoutABrowserTheButtonStaysDisabled) {
    newsBrowser = nullptr;
    open();
    EXPECT_FALSE(control<QPushButton>("btnNews")->isEnabled());
    EXPECT_EQ(news(), nullptr);
}

} // namespace
