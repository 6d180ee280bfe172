/*
 * Runs readDesktopMode, ScreenSaverPause and X11WindowWatch against a private Xvfb server. The
 * host code finds the server through $DISPLAY, while the test's own XClient is given the display
 * name directly to set up and inspect server state. Pause tests cover nesting, overlap and a run
 * killed without cleanup, which the following run must repair.
 */
#include "saver/x11_desktop_mode.h"
#include "saver/x11_screen_saver_pause.h"
#include "saver/x11_window_watch.h"

#include "support/child_process.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The host's X calls reach the server that $DISPLAY names, here a private one.
class X11Layer : public ::testing::Test {
protected:
    // The members are built before this body runs, server first as declared, so client receives
    // the name explicitly. $DISPLAY is only needed by the code under test.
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
    // A depth of 24 reports 32 bits per pixel, not 24.
    EXPECT_EQ(mode.bitsPerPixel, 32) << "24-bit pixels are stored in 32 bits";
}

class X11LayerHighColour : public X11Layer {
protected:
    // A 16-bit depth, where bits per pixel equal the depth.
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
        // While a pause lives, the server's timeout reads 0.
        EXPECT_EQ(client.screenSaverTimeout(), 0);
    }
    EXPECT_EQ(client.screenSaverTimeout(), 600);
}

TEST_F(X11Layer, PauseRestoresAScreenSaverThatWasOff) {
    client.setScreenSaverTimeout(0);
    { const ScreenSaverPause pause; }
    // A timeout that was already 0 comes back as 0, not as some default.
    EXPECT_EQ(client.screenSaverTimeout(), 0);
}

// Runs that overlap: the second finds the screensaver off, yet whichever of them ends last
// puts the user's timeout back.
TEST_F(X11Layer, OverlappingPausesPutTheUsersTimeoutBackWhicheverEndsFirst) {
    // Each order is run in turn, with the timeout reset to 300 each time.
    for (const bool firstEndsFirst : {true, false}) {
        client.setScreenSaverTimeout(300);
        std::optional<ScreenSaverPause> first;
        std::optional<ScreenSaverPause> second;
        first.emplace();
        second.emplace();
        (firstEndsFirst ? first : second).reset();
        // One pause is still alive, so the timeout stays 0 whichever ended.
        EXPECT_EQ(client.screenSaverTimeout(), 0) << "on while a run goes on";
        (firstEndsFirst ? second : first).reset();
        EXPECT_EQ(client.screenSaverTimeout(), 300) << "the first ends first: " << firstEndsFirst;
    }
}

// A run killed outright cannot put the timeout back; the next run does, unless the user has
// set the screensaver since.
TEST_F(X11Layer, TheRunAfterOneThatWasKilledPutsTheUsersTimeoutBack) {
    // setSince 0 means the user changed nothing and the next run restores 300. With 600, the
    // user's new value set after the kill is kept.
    const struct {
        int setSince;
        int expected;
    } cases[] = {{0, 300}, {600, 600}};
    for (const auto& c : cases) {
        client.setScreenSaverTimeout(300);
        // The number of top-level windows before the run, which the wait below waits to return to.
        const std::size_t windows = client.children(client.root()).size();
        const pid_t run = ::fork();
        ASSERT_NE(run, -1);
        if (run == 0) {
            // Made with new and never deleted, and SIGKILL gives no chance to clean up, so no
            // destructor restores anything.
            new ScreenSaverPause;
            std::raise(SIGKILL);
        }
        ASSERT_EQ(::waitpid(run, nullptr, 0), run);
        // The killed run left the screensaver off.
        ASSERT_EQ(client.screenSaverTimeout(), 0);
        // The server lets go of a dead client's windows in its own time.
        ASSERT_TRUE(waitUntil([&] { return client.children(client.root()).size() == windows; }));
        if (c.setSince != 0) client.setScreenSaverTimeout(c.setSince);
        { const ScreenSaverPause next; }
        EXPECT_EQ(client.screenSaverTimeout(), c.expected) << "set since: " << c.setSince;
    }
}

TEST_F(X11Layer, WindowWatchSeesSizeAndDestruction) {
    const XWindow window = client.createWindow(200, 150);
    X11WindowWatch watch(window);
    ASSERT_TRUE(watch.size().has_value());
    EXPECT_EQ(watch.size()->width, 200);
    EXPECT_EQ(watch.size()->height, 150);
    EXPECT_FALSE(watch.windowGone());
    client.destroyWindow(window);
    // Destruction reaches the watch through the server asynchronously, so it is polled.
    EXPECT_TRUE(waitUntil([&] { return watch.windowGone(); }));
}

TEST_F(X11Layer, WindowWatchOfNoWindow) {
    const XWindow window = client.createWindow(10, 10);
    client.destroyWindow(window);
    // Id 0 and the id of an already destroyed window both give no size.
    for (const unsigned long id : {0ul, static_cast<unsigned long>(window)}) {
        X11WindowWatch watch(id);
        EXPECT_FALSE(watch.size().has_value()) << id;
    }
}

// Without $DISPLAY: the mode reads as zeros, a pause can be built and destroyed without failing,
// and any window counts as gone.
TEST(X11LayerWithoutServer, GivesNothingAndChangesNothing) {
    ::unsetenv("DISPLAY");
    const DesktopMode mode = readDesktopMode();
    EXPECT_EQ(mode.width, 0);
    EXPECT_EQ(mode.bitsPerPixel, 0);
    const ScreenSaverPause pause;
    EXPECT_TRUE(X11WindowWatch(1).windowGone());
}

} // namespace
