// Test programs that need a real X server run their widgets on a private Xvfb of their own,
// started before the application and stopped after the last test. KALEIDON_TEST_SCREEN
// ("WIDTHxHEIGHTxDEPTH") gives its screen where a test's registration wants another one;
// KALEIDON_TEST_WINDOW_MANAGER (set to 1) puts a window manager on it, with high title bars.
#include "support/temp_folder.h"
#include "support/window_manager.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <optional>

int main(int argc, char** argv) {
    const QByteArray screen = qgetenv("KALEIDON_TEST_SCREEN");
    XvfbServer server(screen.isEmpty() ? "1024x768x24" : screen.toStdString());
    std::optional<WindowManager> windowManager;
    if (!qEnvironmentVariableIsEmpty("KALEIDON_TEST_WINDOW_MANAGER"))
        windowManager.emplace(server.display());
    TempFolder runtimeFolder;
    qputenv("DISPLAY", QByteArray::fromStdString(server.display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeFolder.path()));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
