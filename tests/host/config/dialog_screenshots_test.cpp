// The dialog as the program shows it, on a real X server: every page, every inner tab and the
// two small windows are grabbed from the server into pictures in the build tree, for a person
// to look at, and checked for controls that lie outside their page, are squeezed below their
// smallest size, overlap another control or show nothing at all.
#include "support/dialog_controls.h"
#include "support/dialog_harness.h"

#include "config/controls/colour_swatch.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QTest>

namespace {

bool insideAControl(const QWidget* widget, const QWidget* area) {
    for (const QWidget* above = widget->parentWidget(); above && above != area;
         above = above->parentWidget())
        if (isControl(above)) return true;
    return false;
}

class DialogScreenshots : public DialogTest {
protected:
    void SetUp() override {
        QDir().mkpath(SCREENSHOT_FOLDER);
        newsBrowser = standInBrowsers();
        open();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Grabs the window from the X server, keeps the picture and checks the controls of the
    // area, a part of the window.
    void shootAndCheck(QWidget* window, QWidget* area, const QString& name) {
        QCoreApplication::processEvents();
        window->repaint();
        const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
        ASSERT_FALSE(shot.isNull()) << name.toStdString();
        EXPECT_TRUE(shot.save(QString(SCREENSHOT_FOLDER) + "/" + name + ".png"));

        const QRect areaRect(area->mapTo(window, QPoint(0, 0)), area->size());
        std::vector<std::pair<QWidget*, QRect>> controls;
        for (QWidget* widget : area->findChildren<QWidget*>())
            if (widget->isVisible() && isControl(widget) && !insideAControl(widget, area))
                controls.emplace_back(widget,
                                      QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
        EXPECT_FALSE(controls.empty()) << name.toStdString();
        for (const auto& [widget, rect] : controls) {
            const std::string what = (name + ": " + describe(widget)).toStdString();
            EXPECT_TRUE(areaRect.contains(rect)) << what << " lies outside its page";
            const QSize smallest = smallestSize(widget);
            EXPECT_TRUE(widget->width() >= smallest.width() &&
                        widget->height() >= smallest.height())
                << what << " is squeezed";
            // A swatch is one colour by nature.
            if (!qobject_cast<ColourSwatch*>(widget)) {
                EXPECT_GT(distinctColours(shot, rect), 1) << what << " shows nothing";
            }
        }
        for (std::size_t a = 0; a < controls.size(); ++a)
            for (std::size_t b = a + 1; b < controls.size(); ++b)
                EXPECT_FALSE(controls[a].second.intersects(controls[b].second))
                    << name.toStdString() << ": " << describe(controls[a].first).toStdString()
                    << " overlaps " << describe(controls[b].first).toStdString();
    }

    // As layouts take it: a minimum set on the widget, else the one it hints at.
    static QSize smallestSize(const QWidget* widget) {
        const QSize hint = widget->minimumSizeHint();
        return {widget->minimumWidth() > 0 ? widget->minimumWidth() : hint.width(),
                widget->minimumHeight() > 0 ? widget->minimumHeight() : hint.height()};
    }

    static int distinctColours(const QImage& shot, const QRect& rect) {
        QSet<QRgb> colours;
        const QRect inside = rect.intersected(shot.rect());
        for (int y = inside.top(); y <= inside.bottom() && colours.size() < 2; ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) colours.insert(shot.pixel(x, y));
        return int(colours.size());
    }
};

TEST_F(DialogScreenshots, EveryPageShowsItsControlsWithinTheScreen) {
    const QRect screen = dialog->screen()->geometry();
    EXPECT_LE(dialog->width(), screen.width());
    EXPECT_LE(dialog->height(), screen.height());
    auto* tab = control<QTabWidget>("tab");
    for (int index = 0; index < tab->count(); ++index) {
        tab->setCurrentIndex(index);
        QWidget* page = tab->widget(index);
        const QString pageName = QString("%1-%2").arg(index).arg(tab->tabText(index).trimmed());
        const QList<QTabWidget*> inner = page->findChildren<QTabWidget*>();
        if (inner.isEmpty()) shootAndCheck(dialog.get(), page, pageName);
        for (QTabWidget* tabs : inner)
            for (int at = 0; at < tabs->count(); ++at) {
                tabs->setCurrentIndex(at);
                shootAndCheck(dialog.get(), page, pageName + "-" + tabs->tabText(at));
            }
    }
}

TEST_F(DialogScreenshots, TheNewsAndCreditsWindowsShowTheirControls) {
    click("btnNews");
    auto* news = dialog->findChild<QDialog*>("frmNews");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(news));
    shootAndCheck(news, news, "news");
    news->accept();

    control<QTabWidget>("tab")->setCurrentIndex(9);
    auto* link = control<QLabel>("Label1");
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    auto* credits = dialog->findChild<QDialog*>("frmThanksTo");
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(credits));
    shootAndCheck(credits, credits, "credits");
    credits->accept();
}

} // namespace
