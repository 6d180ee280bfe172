// Loading textures through the cache: shared entries, the names they are found by, the
// filters, the texture path, cube strips and animation strips.

#include "core/boundary/object_handle.h"
#include "core/files/path_names.h"
#include "core/strings/letter_case.h"
#include "materials_world.h"
#include "media/canvas/canvas_flags.h"
#include "scene3d/materials/materials.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <vector>

using ::testing::ElementsAre;

namespace {

using TextureCache = MaterialsTest;

// TextureBuffer answers a canvas handle for a frame, and objectOfHandle turns it into the canvas.
// The animation test stops its loop at the first frame for which this gives no canvas.
gxCanvas* frameOf(int texture, int frame = 0) {
    return objectOfHandle<gxCanvas>(command<int>("TextureBuffer", texture, frame));
}

// take turns the runtime string that TextureName returns into a std::string, so names can be
// compared after the run.
std::string nameOf(int texture) { return take(command<RuntimeString*>("TextureName", texture)); }

// Two loads of one file with the same flags are two handles over one cache entry, so
// ActiveTextures rises by one and frame 0 is the same canvas. Loading with other flags makes a
// second entry. An entry leaves the count only when its last handle is freed.
TEST_F(TextureCache, TwoLoadsOfOneFileShareFramesUntilBothAreFreed) {
    writePicture("brick.png", filled(8, 8, opaqueRed));
    // These start at -1 so that an assertion that stops the body early leaves values the
    // expectations below reject.
    int before = -1, shared = -1, afterFirstFree = -1, afterBoth = -1, otherFlags = -1;
    int widthOfSecond = 0;
    bool sameFrames = false, otherFrames = false;
    const auto events = runAsProgram([&] {
        openMode3D();
        before = command<int>("ActiveTextures");
        const int first = command<int>("LoadTexture", text("brick.png"), 1);
        const int second = command<int>("LoadTexture", text("brick.png"), 1);
        // ASSERT inside the lambda returns from the lambda only. The run still ends, and the later
        // values keep their -1.
        ASSERT_NE(first, 0);
        ASSERT_NE(second, first) << "each load is a handle of its own";
        shared = command<int>("ActiveTextures");
        sameFrames = frameOf(first) == frameOf(second);
        // Flags 4 differ from flags 1, so the same file makes its own entry: the count becomes
        // before + 2, and its frame is another canvas.
        const int masked = command<int>("LoadTexture", text("brick.png"), 4);
        otherFlags = command<int>("ActiveTextures");
        otherFrames = frameOf(masked) != frameOf(first);
        command("FreeTexture", masked);
        // The entry of first and second survives this free, because second still holds it. The
        // count drops only by the masked entry, which was freed alone.
        command("FreeTexture", first);
        afterFirstFree = command<int>("ActiveTextures");
        widthOfSecond = command<int>("TextureWidth", second);
        command("FreeTexture", second);
        afterBoth = command<int>("ActiveTextures");
    });
    // runAsProgram runs the body under a debugger and gives back its events. A runtime error
    // anywhere in the body would fail this.
    EXPECT_THAT(events, endedCleanly());
    EXPECT_EQ(shared, before + 1);
    EXPECT_TRUE(sameFrames);
    EXPECT_EQ(otherFlags, before + 2) << "other flags make another entry";
    EXPECT_TRUE(otherFrames);
    EXPECT_EQ(afterFirstFree, before + 1);
    EXPECT_EQ(widthOfSecond, 8) << "the second handle still draws";
    EXPECT_EQ(afterBoth, before);
}

// "Wall.PNG", "WALL.png" and ".\\wall.png" all reach one key, the lower-cased full path of the
// file. Three loads therefore make one entry, and the dotted load answers the name of the first.
TEST_F(TextureCache, NamesAreKeyedLowerCasedWithADotPrefixDropped) {
    writePicture("Wall.PNG", filled(4, 4, opaqueGreen));
    int asWritten = 0, otherCase = 0, dotted = 0;
    int entries = 0, before = 0;
    std::string name;
    runAsProgram([&] {
        openMode3D();
        before = command<int>("ActiveTextures");
        asWritten = command<int>("LoadTexture", text("Wall.PNG"), 1);
        otherCase = command<int>("LoadTexture", text("WALL.png"), 1);
        dotted = command<int>("LoadTexture", text(".\\wall.png"), 1);
        entries = command<int>("ActiveTextures") - before;
        // The name is read through the dotted handle. Matching the first spelling's key shows that
        // the ".\\" was dropped before the key was made.
        name = nameOf(dotted);
    });
    ASSERT_NE(asWritten, 0);
    ASSERT_NE(otherCase, 0) << "found without regard to letter case";
    ASSERT_NE(dotted, 0);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(name, lowerCase(fullPathName("Wall.PNG")));
}

// Two files whose names differ only in case: the name as the program gives it is opened
// first, and the cache, keyed by the lower-cased name, then serves both names.
TEST_F(TextureCache, AFileIsOpenedByTheNameAsGiven) {
    // Two files are written. The red one is found first by its own spelling. The second load's
    // lower-cased name matches the key already made, so it comes from the cache, and the blue file
    // is never opened.
    writePicture("Pic.png", filled(4, 4, opaqueRed));
    writePicture("pic.png", filled(4, 4, opaqueBlue));
    uint32_t upper = 0, lower = 0;
    runAsProgram([&] {
        openMode3D();
        upper = rgbAt(frameOf(command<int>("LoadTexture", text("Pic.png"), 1)), 1, 1);
        lower = rgbAt(frameOf(command<int>("LoadTexture", text("pic.png"), 1)), 1, 1);
    });
    EXPECT_EQ(upper, 0xFF0000u);
    EXPECT_EQ(lower, 0xFF0000u) << "one cache entry";
}

TEST_F(TextureCache, FiltersAddFlagsByLowerCasedMatchText) {
    writePicture("Wall.PNG", filled(4, 4, opaqueGreen));
    writePicture("floor.png", filled(4, 4, opaqueGreen));
    struct Case {
        const char* filter;
        int filterFlags;
        const char* file;
        int present, absent;
    };
    const Case cases[] = {
        {"wall", canvasClampU, "Wall.PNG", canvasClampU, 0},
        {"WALL", canvasClampV, "wall.png", canvasClampV, 0},
        {"wall", canvasClampU, "floor.png", 0, canvasClampU},
        {".png", canvasMasked, "floor.png", canvasMasked | canvasColor | canvasAlpha, 0},
    };
    for (const Case& c : cases) {
        int flags = 0, afterClear = 0;
        runAsProgram([&] {
            openMode3D();
            command("ClearTextureFilters");
            command("TextureFilter", text(c.filter), c.filterFlags);
            // The file is loaded with flags 0, so every flag beyond canvasTexture comes from the
            // filter.
            flags = frameOf(command<int>("LoadTexture", text(c.file), 0))->getFlags();
            command("ClearTextureFilters");
            // This second load has different flags from the first, so it is its own entry. With no
            // filters left, it has exactly canvasTexture.
            afterClear = frameOf(command<int>("LoadTexture", text(c.file), 0))->getFlags();
        });
        // Masking by present | absent checks that each present bit is set and each absent bit is
        // clear, while ignoring bits such as canvasTexture.
        EXPECT_EQ(flags & (c.present | c.absent), c.present) << c.filter << " " << c.file;
        EXPECT_EQ(afterClear, canvasTexture) << "without filters";
    }
}

// Opening the mode again drops the filter added before it. Loading with flags 0 still gives colour
// and mipmaps, so a new mode has filters that give these to every file.
TEST_F(TextureCache, ANew3DModeGivesEveryFileColourAndMipmaps) {
    writePicture("any.png", filled(4, 4, opaqueGreen));
    int flags = 0;
    runAsProgram([&] {
        openMode3D();
        command("TextureFilter", text("nothing matches this"), canvasClampU);
        openMode3D();
        flags = frameOf(command<int>("LoadTexture", text("any.png"), 0))->getFlags();
    });
    EXPECT_EQ(flags, canvasTexture | canvasColor | canvasMipmapped);
}

// With a texture path set, the file part of the given name is looked for in that folder first. So
// "textures\\SKIN.PNG" opens Models/Skin.png (red), and its key is "models\\skin.png".
TEST_F(TextureCache, TheTexturePathIsTriedFirstThenTheNameAsGiven) {
    ASSERT_TRUE(std::filesystem::create_directory("Models"));
    writePicture("Models/Skin.png", filled(4, 4, opaqueRed));
    writePicture("skin.png", filled(4, 4, opaqueBlue));
    writePicture("elsewhere.png", filled(4, 4, opaqueGreen));
    std::string fromPath, fallback;
    uint32_t pathColour = 0, fallbackColour = 0, afterReset = 0;
    runAsProgram([&] {
        openMode3D();
        setTexturePath("Models");
        const int skin = command<int>("LoadTexture", text("textures\\SKIN.PNG"), 1);
        fromPath = nameOf(skin);
        pathColour = rgbAt(frameOf(skin), 0, 0);
        // elsewhere.png is not in Models, so it falls back to the name as given. Its key is then
        // the lower-cased full path.
        const int other = command<int>("LoadTexture", text("elsewhere.png"), 1);
        fallback = nameOf(other);
        fallbackColour = rgbAt(frameOf(other), 0, 0);
        // After the path is reset, "skin.png" opens the blue file beside the program. Its key, the
        // full path, differs from "models\\skin.png", so the red entry is not reused.
        setTexturePath("");
        afterReset = rgbAt(frameOf(command<int>("LoadTexture", text("skin.png"), 1)), 0, 0);
    });
    EXPECT_EQ(fromPath, "models\\skin.png");
    EXPECT_EQ(pathColour, 0xFF0000u);
    EXPECT_EQ(fallback, lowerCase(fullPathName("elsewhere.png")));
    EXPECT_EQ(fallbackColour, 0x00FF00u);
    EXPECT_EQ(afterReset, 0x0000FFu);
}

// A missing file and a file that is not a picture both give handle 0 and leave ActiveTextures
// unchanged.
TEST_F(TextureCache, AFileThatCannotBeLoadedGivesNoTextureAndNoEntry) {
    writeFile("broken.png", "not a picture");
    int missing = -1, broken = -1, entries = -1;
    runAsProgram([&] {
        openMode3D();
        const int before = command<int>("ActiveTextures");
        missing = command<int>("LoadTexture", text("missing.png"), 1);
        broken = command<int>("LoadTexture", text("broken.png"), 1);
        entries = command<int>("ActiveTextures") - before;
    });
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(entries, 0);
}

// Six faces side by side, each of its own colour; the faces are made 100 x 100, which
// the device's power-of-two sizes fit to 128 x 128.
TEST_F(TextureCache, ACubeStripOfSixFacesMakesOneCubeCanvas) {
    const uint32_t faces[6] = {opaqueRed,   opaqueGreen,  opaqueBlue,
                               opaqueWhite, opaqueYellow, opaqueCyan};
    // The strip is 600 x 100, six faces of 100 x 100. Pixel x belongs to face x / 100; for example
    // x = 250 is face 2, blue.
    TestImage strip = filled(600, 100, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 600; ++x) strip.pixels[y * 600 + x] = faces[x / 100];
    writePicture("sky.png", strip);
    // A width of 601 does not split into six equal faces, so this load must fail.
    TestImage uneven = filled(601, 100, opaqueRed);
    writePicture("uneven.png", uneven);

    int width = 0, height = 0, frames = 0, unevenTexture = -1, entries = -1;
    std::vector<uint32_t> faceColours;
    runAsProgram([&] {
        openMode3D();
        const int before = command<int>("ActiveTextures");
        const int sky = command<int>("LoadTexture", text("sky.png"), canvasCubeMap);
        width = command<int>("TextureWidth", sky);
        height = command<int>("TextureHeight", sky);
        gxCanvas* cube = frameOf(sky);
        // frames is 1 only when frame 0 has a canvas and frame 1 has none: the six faces live in
        // one cube canvas.
        frames = cube && !frameOf(sky, 1) ? 1 : 0;
        for (int face = 0; face < 6; ++face) {
            // SetCubeFace changes which face the same canvas reads. The corners (0, 0) and (127,
            // 127) of each face must keep that face's colour after fitting to 128.
            command("SetCubeFace", sky, face);
            faceColours.push_back(rgbAt(cube, 0, 0));
            faceColours.push_back(rgbAt(cube, 127, 127));
        }
        unevenTexture = command<int>("LoadTexture", text("uneven.png"), canvasCubeMap);
        entries = command<int>("ActiveTextures") - before;
    });
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 128);
    EXPECT_THAT(faceColours,
                ElementsAre(0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF, 0xFFFFFF,
                            0xFFFFFF, 0xFFFF00, 0xFFFF00, 0x00FFFF, 0x00FFFF));
    EXPECT_EQ(unevenTexture, 0) << "601 is not six faces";
    // Only the sky load counts. The failed uneven load adds no entry.
    EXPECT_EQ(entries, 1);
}

// A picture of 32 x 32 cells, three across and two down, each cell of its own colour.
TEST_F(TextureCache, AnimationStripsAreCutAcrossTheRowsFromTheFirstFrame) {
    const uint32_t cells[6] = {opaqueRed,   opaqueGreen,  opaqueBlue,
                               opaqueWhite, opaqueYellow, opaqueCyan};
    // The sheet is 96 x 64. Pixel (x, y) takes cell (y / 32) * 3 + x / 32; for example (70, 40) is
    // cell 1 * 3 + 2 = 5, cyan.
    TestImage sheet = filled(96, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) sheet.pixels[y * 96 + x] = cells[(y / 32) * 3 + x / 32];
    writePicture("sheet.png", sheet);
    // The square is 64 x 64 with two cells across, so its index is (y / 32) * 2 + x / 32.
    TestImage square = filled(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) square.pixels[y * 64 + x] = cells[(y / 32) * 2 + x / 32];
    writePicture("square.png", square);

    struct Case {
        const char* file;
        int first, count;
        std::vector<int> cells; // of the frames cut; none when the layout does not fit
        int frameWidth;
    };
    // Frames are cut across each row and then down, starting at the first frame's cell. On the
    // sheet, first 4 with count 2 takes cells 4 and 5. First 5 with count 2 would need a seventh
    // cell, so it gives no texture.
    const Case cases[] = {
        {"square.png", 1, 3, {1, 2, 3}, 32}, // cut at (32, 0), (0, 32), (32, 32)
        {"square.png", 1, 4, {}, 0},         // 1 + 4 frames are more than the picture's 4
        {"square.png", 0, 4, {0, 1, 2, 3}, 32},
        {"sheet.png", 1, 4, {1, 2, 3, 4}, 32}, // the row ends after (64, 0)
        {"sheet.png", 4, 2, {4, 5}, 32},
        {"sheet.png", 5, 2, {}, 0},
        // Without a layout (no frames asked for) the picture is one frame, fitted to 128 x 64.
        {"sheet.png", 0, 0, {0}, 128},
    };
    for (const Case& c : cases) {
        std::vector<int> cut;
        int frameWidth = 0;
        runAsProgram([&] {
            openMode3D();
            const int texture =
                command<int>("LoadAnimTexture", text(c.file), 1, 32, 32, c.first, c.count);
            // A failed load leaves cut empty and frameWidth 0, which is what the cases that do not
            // fit expect.
            if (!texture) return;
            frameWidth = command<int>("TextureWidth", texture);
            // Frames are walked until TextureBuffer gives no canvas, so cut gets one entry per
            // frame made.
            for (int frame = 0; gxCanvas* canvas = frameOf(texture, frame); ++frame) {
                const uint32_t corner = rgbAt(canvas, 0, 0);
                int cell = -1;
                for (int i = 0; i < 6; ++i)
                    if ((cells[i] & 0xFFFFFF) == corner) cell = i;
                // The frame is counted as one whole cell only when its far corner (31, 31) has the
                // same colour as (0, 0). Otherwise it is recorded as -1.
                cut.push_back(rgbAt(canvas, 31, 31) == corner ? cell : -1);
            }
        });
        EXPECT_EQ(cut, c.cells) << c.file << " from " << c.first << ", " << c.count;
        EXPECT_EQ(frameWidth, c.frameWidth) << c.file << " from " << c.first << ", " << c.count;
    }
}

// The whole load, the (0, 4) strip and the (1, 3) strip are three entries. Repeating the (0, 4)
// strip shares that entry's frames, while a different first frame makes a new layout with canvases
// of its own.
TEST_F(TextureCache, AnAnimationLoadIsAnEntryOfItsOwnLayout) {
    TestImage square = filled(64, 64, opaqueRed);
    writePicture("square.png", square);
    int entries = 0;
    bool shared = false;
    runAsProgram([&] {
        openMode3D();
        const int before = command<int>("ActiveTextures");
        const int whole = command<int>("LoadTexture", text("square.png"), 1);
        const int strip = command<int>("LoadAnimTexture", text("square.png"), 1, 32, 32, 0, 4);
        const int again = command<int>("LoadAnimTexture", text("square.png"), 1, 32, 32, 0, 4);
        const int later = command<int>("LoadAnimTexture", text("square.png"), 1, 32, 32, 1, 3);
        ASSERT_TRUE(whole && strip && again && later);
        shared = frameOf(strip) == frameOf(again) && frameOf(strip) != frameOf(later);
        entries = command<int>("ActiveTextures") - before;
    });
    EXPECT_TRUE(shared);
    EXPECT_EQ(entries, 3);
}

} // namespace
