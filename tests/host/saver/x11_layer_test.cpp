#include "saver/x11_desktop_mode.h"
#include "saver/x11_screen_saver.h"
#include "saver/x11_window_watch.h"

#include "support/child_process.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The host's X calls reach the server that $DISPLAY names, here a private one.
class X11Layer : public ::testing::Test {
protected:
    explicit X11Layer(const std::string& screen = "1280x1024x24") : server(screen) {
        ::setenv("DISPLAY", server.display().c_str(), 1);
    }

    XvfbServer server;
    XClient client{server.display()};
};

TEST_F(X11Layer, DesktopModeOfATrueColourScreen) {
    const DesktopMode mode = readDesktopMode();
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 1024);
    EXPECT_EQ(mode.bitsPerPixel, 32) << "24-bit pixels are stored in 32 bits";
}

class X11LayerHighColour : public X11Layer {
protected:
    X11LayerHighColour() : X11Layer("800x600x16") {}
};

TEST_F(X11LayerHighColour, DesktopModeOfAHighColourScreen) {
    const DesktopMode mode = readDesktopMode();
    EXPECT_EQ(mode.width, 800);
    EXPECT_EQ(mode.height, 600);
    EXPECT_EQ(mode.bitsPerPixel, 16);
}

TEST_F(X11Layer, PauseSwitchesTheScreenSaverOffAndRestoresIt) {
    client.setScreenSaverTimeout(600);
    {
        const ScreenSaverPause pause;
        EXPECT_EQ(client.screenSaverTimeout(), 0);
    }
    EXPECT_EQ(client.screenSaverTimeout(), 600);
}

TEST_F(X11Layer, PauseRestoresAScreenSaverThatWasOff) {
    client.setScreenSaverTimeout(0);
    { const ScreenSaverPause pause; }
    EXPECT_EQ(client.screenSaverTimeout(), 0);
}

TEST_F(X11Layer, SwitchingOnGivesAnOffScreenSaverTheServerDefault) {
    client.setScreenSaverTimeout(-1);
    const int serverDefault = client.screenSaverTimeout();
    ASSERT_GT(serverDefault, 0);
    client.setScreenSaverTimeout(0);
    switchScreenSaverOn();
    EXPECT_EQ(client.screenSaverTimeout(), serverDefault);
}

TEST_F(X11Layer, SwitchingOnKeepsTheUsersTimeout) {
    client.setScreenSaverTimeout(300);
    switchScreenSaverOn();
    EXPECT_EQ(client.screenSaverTimeout(), 300);
}

TEST_F(X11Layer, WindowWatchSeesSizeAndDestruction) {
    const XWindow window = client.createWindow(200, 150);
    X11WindowWatch watch(window);
    ASSERT_TRUE(watch.size().has_value());
    EXPECT_EQ(watch.size()->width, 200);
    EXPECT_EQ(watch.size()->height, 150);
    EXPECT_FALSE(watch.windowGone());
    client.destroyWindow(window);
    EXPECT_TRUE(waitUntil([&] { return watch.windowGone(); }));
}

TEST_F(X11Layer, WindowWatchOfNoWindow) {
    const XWindow window = client.createWindow(10, 10);
    client.destroyWindow(window);
    for (const unsigned long id : {0ul, static_cast<unsigned long>(window)}) {
        X11WindowWatch watch(id);
        EXPECT_FALSE(watch.size().has_value()) << id;
    }
}

TEST(X11LayerWithoutServer, GivesNothingAndChangesNothing) {
    ::unsetenv("DISPLAY");
    const DesktopMode mode = readDesktopMode();
    EXPECT_EQ(mode.width, 0);
    EXPECT_EQ(mode.bitsPerPixel, 0);
    EXPECT_FALSE(currentScreenSaver().has_value());
    const ScreenSaverPause pause;
    switchScreenSaverOn();
    EXPECT_TRUE(X11WindowWatch(1).windowGone());
}

} // namespace
