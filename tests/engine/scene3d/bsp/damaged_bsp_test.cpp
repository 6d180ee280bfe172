// LoadBSP of damaged level files, in a build that stops at the first memory fault or
// undefined behaviour: every damaged file gives a level that draws or no level at all.

#include "bsp_test_support.h"
#include "damaged_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(DamagedBSP, LoadsWholeOrNotAtAll) {
    const std::vector<uint8_t> bytes = bspLevelBytes(sampleBspLevel());
    ScratchFolder folder;
    const std::string path = folder.file("damaged.bsp");
    int loaded = 0;
    const std::vector<std::string> events = runAsProgram([&] {
        open3DModeWithTextures();
        const int camera = call<int>("CreateCamera", 0);
        call("PositionEntity", camera, 0.0f, 0.0f, -10.0f, 0);
        auto load = [&](const std::vector<uint8_t>& damaged, size_t) {
            ASSERT_TRUE(writeBytes(path, damaged));
            const int level = call<int>("LoadBSP", text(path), 0.0f, 0);
            if (level == 0) return;
            ++loaded;
            call("EntityPickMode", level, 2, 1);
            call<int>("LinePick", 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 40.0f, 1.0f);
            call("RenderWorld", 1.0f);
            call("FreeEntity", level);
        };
        forEachTruncation(bytes, load);
        forEachByteFlip(bytes, 256, load);
        // The good file itself loads, so a reader that refused everything would show here.
        ASSERT_TRUE(writeBytes(path, bytes));
        EXPECT_NE(call<int>("LoadBSP", text(path), 0.0f, 0), 0);
    });
    EXPECT_TRUE(events.empty() || events.back().rfind("error ", 0) != 0) << events.back();
    EXPECT_GT(loaded, 0) << "some byte flips leave a level that loads";
}

} // namespace
