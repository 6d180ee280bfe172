/*
 * Checks the display modes derived from a desktop size, the surface format of each depth, the 3D
 * depth mask bits, and how a GfxDriver picks a full-screen depth. desktopOf builds a 32-bit
 * DesktopDisplay of a given size. describe turns modes into "WxHxD" strings so that whole lists
 * can be compared. The driver tests start from primaryDisplayDriver for a 1024x768 desktop and
 * vary copies of it.
 */
#include "media/window/gfx_driver.h"
#include "platform/display/display_modes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> describe(const std::vector<DisplayMode>& modes) {
    std::vector<std::string> lines;
    for (const DisplayMode& m : modes)
        lines.push_back(std::to_string(m.width) + "x" + std::to_string(m.height) + "x" +
                        std::to_string(m.depth));
    return lines;
}

DesktopDisplay desktopOf(int width, int height) {
    DesktopDisplay desktop;
    desktop.width = width;
    desktop.height = height;
    desktop.format = displayFormat(32);
    return desktop;
}

TEST(DisplayModes, FixedSizesAndTheDesktopEachAtThreeDepths) {
    struct Case {
        int width, height;
        std::vector<std::string> sizes;
    };
    // Sizes are listed smallest first: a desktop equal to a fixed size appears once, a larger one
    // comes after the fixed sizes, and a smaller one such as 640x400 comes before them, while the
    // larger fixed sizes stay listed.
    const Case cases[] = {
        {1024, 768, {"640x480", "800x600", "1024x768"}},
        {1920, 1080, {"640x480", "800x600", "1024x768", "1920x1080"}},
        {640, 400, {"640x400", "640x480", "800x600", "1024x768"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        std::vector<std::string> expected;
        for (const std::string& size : c.sizes)
            for (const char* depth : {"16", "24", "32"}) expected.push_back(size + "x" + depth);
        EXPECT_EQ(describe(displayModes(desktopOf(c.width, c.height))), expected);
    }
}

TEST(DisplayModes, FormatsOfTheDepths) {
    EXPECT_EQ(displayFormat(16), surface_formats::r5g6b5);
    EXPECT_EQ(displayFormat(24), surface_formats::r8g8b8);
    EXPECT_EQ(displayFormat(32), surface_formats::x8r8g8b8);
}

TEST(GfxDriver, RenderDepthMaskBits) {
    // Each depth that can render 3D has its own mask bit; a depth without one, such as 8, gives 0.
    EXPECT_EQ(renderDepthBit(16), 0x400u);
    EXPECT_EQ(renderDepthBit(24), 0x200u);
    EXPECT_EQ(renderDepthBit(32), 0x100u);
    EXPECT_EQ(renderDepthBit(8), 0u);
}

TEST(GfxDriver, ThePrimaryDisplayRenders3DAt16And32BitsOnly) {
    const GfxDriver driver = primaryDisplayDriver(desktopOf(1024, 768));
    EXPECT_FALSE(driver.name.empty());
    // Three sizes for a 1024x768 desktop at three depths each gives nine modes.
    EXPECT_EQ(driver.modes.size(), 9u);
    EXPECT_TRUE(driver.renders3D(16));
    EXPECT_FALSE(driver.renders3D(24));
    EXPECT_TRUE(driver.renders3D(32));
    // hasMode checks only the offered modes, so 24 bits is present even though it does not render
    // 3D.
    EXPECT_TRUE(driver.hasMode(800, 600, 24));
    EXPECT_FALSE(driver.hasMode(800, 600, 8));
}

TEST(GfxDriver, FullScreenDepthChoice) {
    GfxDriver all = primaryDisplayDriver(desktopOf(1024, 768));
    GfxDriver only24 = all;
    only24.modes = {{640, 480, 24}};
    GfxDriver without3D = all;
    // Clearing every mask bit leaves no depth that renders 3D.
    without3D.renderDepths = 0;
    GfxDriver only24With3D = only24;
    only24With3D.renderDepths = renderDepthBit(24);
    struct Case {
        const char* what;
        const GfxDriver& driver;
        int width, height, depth;
        bool threeD;
        int chosen;
    };
    // A depth of 0 asks the driver to choose one, and a result of 0 means no mode fits. For only24
    // in 3D, the deepest rendered depth is still 32. No 640x480x32 mode is offered, so the result
    // is 0 instead of 24. In only24With3D the mask holds only the 24 bit, which makes 24 the
    // deepest rendered depth, and it is offered.
    const Case cases[] = {
        {"2D takes the shallowest offered depth", all, 640, 480, 0, false, 16},
        {"3D takes the deepest rendered depth", all, 640, 480, 0, true, 32},
        {"a given depth is taken as it is", all, 800, 600, 24, true, 24},
        {"a depth not offered", all, 640, 480, 8, false, 0},
        {"a size not offered", all, 641, 480, 0, false, 0},
        {"a size not offered for 3D", all, 641, 480, 0, true, 0},
        {"2D finds the next depth offered", only24, 640, 480, 0, false, 24},
        {"3D does not fall back when the deepest rendered depth is missing", only24, 640, 480, 0,
         true, 0},
        {"3D falls to 24 bits where the device renders no deeper", only24With3D, 640, 480, 0, true,
         24},
        {"no 3D device", without3D, 640, 480, 0, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.driver.fullScreenDepth(c.width, c.height, c.depth, c.threeD), c.chosen)
            << c.what;
}

} // namespace
