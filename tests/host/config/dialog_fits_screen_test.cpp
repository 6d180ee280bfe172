// The dialog on the screen of the private X server that the test's registration asks for
// (small, scaled up, large): it must lie within the screen's free area with every button, and
// every control of every page must come into sight on the screen when the user goes to it.
#include "support/dialog_controls.h"
#include "support/dialog_harness.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

namespace {

constexpr int kFramePatienceMs = 20000;

QRect onScreen(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// The part of the widget that the widgets it lies in leave in sight, on the screen.
QRect shownPart(const QWidget* widget) {
    QRect shown = onScreen(widget);
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        shown &= onScreen(above);
    return shown;
}

// As the user would: every tab on the way to it chosen, then every scroll area scrolled to it.
void goTo(QWidget* widget) {
    for (QWidget* page = widget; page->parentWidget(); page = page->parentWidget())
        if (qobject_cast<QStackedWidget*>(page->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
                tabs->setCurrentWidget(page);
    // Not ensureWidgetVisible, which brings only a text box's cursor into sight.
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(above);
            area && area->widget()->isAncestorOf(widget)) {
            const QPoint centre = widget->mapTo(area->widget(), widget->rect().center());
            area->ensureVisible(centre.x(), centre.y(), widget->width() / 2 + 1,
                                widget->height() / 2 + 1);
        }
    QCoreApplication::processEvents();
}

class DialogOnTheScreen : public DialogTest {
protected:
    // The dialog shown, framed where a window manager frames it, and fitted into the free area.
    void showFitted() {
        open();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // A window manager frames the dialog in its own time, and the dialog then fits its frame.
        if (!qEnvironmentVariableIsEmpty("KALEIDON_TEST_WINDOW_MANAGER")) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return dialog->frameGeometry() != dialog->geometry(); }, kFramePatienceMs))
                << "no frame round the dialog";
        }
        const auto frameFits = [&] { return room().contains(dialog->frameGeometry()); };
        EXPECT_TRUE(QTest::qWaitFor(frameFits, kFramePatienceMs))
            << dialog->frameGeometry().width() << " x " << dialog->frameGeometry().height()
            << " at " << dialog->frameGeometry().x() << ", " << dialog->frameGeometry().y();
    }

    QRect room() const { return dialog->screen()->availableGeometry(); }

    std::string roomText() const {
        return QString("free area %1 x %2").arg(room().width()).arg(room().height()).toStdString();
    }
};

TEST_F(DialogOnTheScreen, FitsItsFreeAreaWithEveryButton) {
    ASSERT_NO_FATAL_FAILURE(showFitted());
    SCOPED_TRACE(roomText());
    for (const char* name : {"cmdRestoreDefaults", "btnNews", "cmdOK", "cmdApply", "cmdCancel"}) {
        const auto* button = control<QPushButton>(name);
        EXPECT_TRUE(button->isVisible() && shownPart(button) == onScreen(button) &&
                    room().contains(onScreen(button)))
            << name;
    }
}

TEST_F(DialogOnTheScreen, EveryControlComesIntoSight) {
    ASSERT_NO_FATAL_FAILURE(showFitted());
    SCOPED_TRACE(roomText());
    const QRect room = this->room();
    auto* tab = control<QTabWidget>("tab");
    for (int index = 0; index < tab->count(); ++index) {
        tab->setCurrentIndex(index);
        QCoreApplication::processEvents();
        const QRect tabPlace(tab->tabBar()->mapToGlobal(tab->tabBar()->tabRect(index).topLeft()),
                             tab->tabBar()->tabRect(index).size());
        EXPECT_EQ(shownPart(tab->tabBar()) & tabPlace, tabPlace) << "tab " << index;
        for (QWidget* widget : tab->widget(index)->findChildren<QWidget*>()) {
            if (!isControl(widget) || widget->isHidden()) continue;
            goTo(widget);
            if (!widget->isVisible()) continue;
            const std::string what =
                QString("page %1: %2").arg(index).arg(describe(widget)).toStdString();
            EXPECT_EQ(shownPart(widget), onScreen(widget)) << what << " is not wholly in sight";
            EXPECT_TRUE(room.contains(onScreen(widget))) << what << " is off the screen";
        }
    }

    // On the screens it was made for, the dialog keeps the one size it has always had, with
    // every tab in sight.
    if (room.width() >= 1024 && room.height() >= 768) {
        EXPECT_EQ(dialog->size(), dialog->sizeHint());
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_FALSE(tab->usesScrollButtons());
    }
}

} // namespace
