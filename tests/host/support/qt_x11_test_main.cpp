// Test programs that need a real X server run their widgets on a private Xvfb of their own,
// started before the application and stopped after the last test. KALEIDON_TEST_SCREEN
// ("WIDTHxHEIGHTxDEPTH") gives its screen where a test's registration wants another one.
#include "support/temp_folder.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const QByteArray screen = qgetenv("KALEIDON_TEST_SCREEN");
    XvfbServer server(screen.isEmpty() ? "1024x768x24" : screen.toStdString());
    TempFolder runtimeFolder;
    qputenv("DISPLAY", QByteArray::fromStdString(server.display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeFolder.path()));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
