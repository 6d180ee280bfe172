/*
 * Drives the modal folder chooser that browseForFolder opens. A polling timer waits for the
 * chooser to become the active modal widget, then cancels it or picks a temporary folder as a user
 * would. Each test checks the returned path and the chooser's title and mode.
 */
#include "config/browse_for_folder.h"

#include "support/temp_folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Acts on the folder chooser once it is open, as a user would.
void whenChooserOpens(const std::function<void(QFileDialog*)>& act) {
    // The timer has no parent and deletes itself once it has acted. Until then it polls every 10
    // ms, because browseForFolder does not return until the chooser closes, and only the chooser's
    // event loop fires the timeout.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(chooser);
        }
    });
    timer->start();
}

TEST(BrowseForFolder, CancelGivesAnEmptyText) {
    QString title;
    whenChooserOpens([&](QFileDialog* chooser) {
        title = chooser->windowTitle();
        chooser->reject();
    });
    // Called without a title, the chooser must still show the default title checked below.
    EXPECT_EQ(browseForFolder(nullptr), "");
    EXPECT_EQ(title, "Please select a folder");
}

TEST(BrowseForFolder, ChosenFolderComesBackWithItsFullPath) {
    TempFolder folder;
    const QString chosen = QString::fromStdString(folder.path());
    whenChooserOpens([&](QFileDialog* chooser) {
        EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
        chooser->setDirectory(chosen);
        chooser->selectFile(chosen);
        static_cast<QDialog*>(chooser)->accept(); // as the OK button does
    });
    EXPECT_EQ(browseForFolder(nullptr, "Please select a folder"), folder.path());
}

} // namespace
