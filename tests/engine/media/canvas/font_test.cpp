/*
 * Checks the font side of the graphics store: loading fonts by face name or by file path, their
 * cell heights and widths, the atlas canvas that holds each font's glyphs, and drawing text onto
 * canvases. Most tests share one GraphicsStore built for a display 400 pixels wide. loadFont
 * returns null on failure, and tests read pixels back as pictures to see where ink lands.
 * FontFace::open is probed directly so that its family names and spacing can be compared with what
 * the store reports. The Windows-1252 tests check the byte-to-character mapping in both
 * directions.
 */
#include "canvas_pictures.h"
#include "font_files.h"
#include "media/canvas/font.h"
#include "media/graphics/graphics_store.h"
#include "platform/font/font_face.h"
#include "platform/font/windows1252.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

// Canvas colours are 32-bit ARGB with alpha in the top byte, so both of these are fully opaque.
constexpr uint32_t white = 0xFFFFFFFF;
constexpr uint32_t black = 0xFF000000;
// FontFileIsAddedOnce and FontFilesAreFoundInAnyCaseAndWithBackslashes copy or rewrite this file,
// so it must exist on the machine that runs them.
const char* const systemSerifFile =
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";

// Each test gets a fresh store. The second constructor argument is the display width.
// AtlasRowsWrapAtTheDisplayWidth builds a store with 100 and expects the atlas to stay within it.
class Fonts : public ::testing::Test {
protected:
    GraphicsStore store_{SurfaceSettings{}, 400};
};

// The default font has a 12-pixel cell. A new canvas starts with that font, so text drawn without
// setFont uses it.
TEST_F(Fonts, DefaultFontExistsAndCanvasesStartWithIt) {
    gxFont* font = store_.getDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(store_.verifyFont(font), font);
    EXPECT_EQ(font->getHeight(), 12);
    gxCanvas* canvas = store_.createCanvas(8, 8, 0);
    EXPECT_EQ(canvas->getFont(), font);
}

// Face names are matched without regard to case. A bold and italic request still resolves to the
// same family as the plain one.
TEST(FontFaces, WindowsNamesFindTheirMetricCompatibleFaces) {
    struct Case {
        const char* name;
        bool bold;
        bool italic;
        const char* family;
    };
    const Case cases[] = {{"courier", false, false, "Liberation Mono"},
                          {"Courier New", false, false, "Liberation Mono"},
                          {"arial", false, false, "Liberation Sans"},
                          {"arial", true, true, "Liberation Sans"},
                          {"times new roman", false, false, "Liberation Serif"}};
    for (const Case& c : cases) {
        FontRequest request;
        request.face = c.name;
        request.height = 12;
        request.bold = c.bold;
        request.italic = c.italic;
        auto face = FontFace::open(request);
        ASSERT_NE(face, nullptr) << c.name;
        EXPECT_EQ(face->familyName(), c.family) << c.name;
    }
}

// A positive height asks for the whole cell and a negative one for the em alone, so -20 gives a
// taller cell than 20. A height of 100000 is refused with null.
TEST_F(Fonts, HeightIsTheFullCellAndNegativeHeightTheEm) {
    gxFont* font = store_.loadFont("arial", 20, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getHeight(), 20);
    gxFont* em = store_.loadFont("arial", -20, 0);
    ASSERT_NE(em, nullptr);
    EXPECT_GT(em->getHeight(), 20) << "the cell holds the em and the space around it";
    EXPECT_EQ(store_.loadFont("arial", 100000, 0), nullptr);
}

// A string's width is the sum of its characters' widths, so the empty string measures 0.
TEST_F(Fonts, WidthsAddUp) {
    gxFont* font = store_.loadFont("arial", 16, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getWidth(""), 0);
    EXPECT_EQ(font->getWidth("Wi!"),
              font->getWidth('W') + font->getWidth('i') + font->getWidth('!'));
    EXPECT_GT(font->getWidth('W'), font->getWidth('i'));
    // Bytes outside the printable range, such as '\n', measure like byte 31, the default glyph.
    // Byte 0xE9 is printable because bytes above 127 are Windows-1252 characters.
    EXPECT_EQ(font->getWidth('\n'), font->getWidth(31)) << "outside the range: the default one";
    EXPECT_FALSE(font->isPrintable('\n'));
    EXPECT_TRUE(font->isPrintable(0xE9));
    for (int c = 0; c < 256; ++c) EXPECT_LE(font->getWidth(c), font->getMaxWidth()) << c;
}

// ASCII and 0xA0 to 0xFF map to the same code points. Bytes 0x80 to 0x9F map to the code page's
// own characters, or to 0 where the page assigns none, as for 0x81 and 0x9D.
TEST(FontFaces, BytesAreWindows1252) {
    const std::pair<unsigned char, uint32_t> cases[] = {
        {'A', 'A'}, {0x80, 0x20AC}, {0x81, 0},    {0x8C, 0x0152}, {0x99, 0x2122},
        {0x9D, 0},  {0x9F, 0x0178}, {0xA0, 0xA0}, {0xE9, 0xE9},   {0xFF, 0xFF},
    };
    for (const auto& [byte, character] : cases)
        EXPECT_EQ(windows1252ToUnicode(byte), character) << int(byte);
}

// Typed characters go the other way: every character of the code page gives its byte, 128
// to 159 included; the C1 control codes and every character outside the page give 0.
TEST(FontFaces, CharactersOfWindows1252GiveTheirBytes) {
    // Byte 0 and every byte that maps to 0 are skipped, because 0 is also what the reverse
    // function returns when no byte fits.
    for (int byte = 1; byte < 256; ++byte) {
        const uint32_t character = windows1252ToUnicode(static_cast<unsigned char>(byte));
        if (character) {
            EXPECT_EQ(unicodeToWindows1252(character), byte) << byte;
        }
    }
    // Code points 0x81 to 0x9F are control codes with no byte of their own, even though byte 0x9F
    // maps elsewhere; 0x100 is just past the range the page keeps unchanged.
    for (const uint32_t outside : {0x81u, 0x8Du, 0x9Du, 0x9Fu, 0x100u, 0x2011u, 0x20ADu, 0x1F600u})
        EXPECT_EQ(unicodeToWindows1252(outside), 0) << outside;
}

// The default font is monospaced: a narrow and a wide letter share one width, and four letters
// take four times that width.
TEST_F(Fonts, CourierIsMonospaced) {
    gxFont* font = store_.getDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getWidth('i'), font->getWidth('W'));
    EXPECT_EQ(font->getWidth("iiii"), 4 * font->getWidth('W'));
}

// Style flag 2 is compared against a face opened with italic set. A negative bearing on either
// side widens the cell: advance 20 with leading bearing -2 and trailing -3 gives 20 + 2 + 3 = 25.
// Positive bearings leave the advance as it is.
TEST_F(Fonts, OverhangingGlyphsGetWiderCells) {
    FontRequest request;
    request.face = "arial";
    request.height = 40;
    request.italic = true;
    auto face = FontFace::open(request);
    gxFont* font = store_.loadFont("arial", 40, 2);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(font, nullptr);
    int overhanging = 0;
    for (int c = 32; c < 256; ++c) {
        const GlyphSpacing spacing = face->spacing(c);
        const int expected = spacing.advance - std::min(0, spacing.leadingBearing) -
                             std::min(0, spacing.trailingBearing);
        EXPECT_EQ(font->getWidth(c), expected) << c;
        if (expected != spacing.advance) ++overhanging;
    }
    EXPECT_GT(overhanging, 0) << "an italic face overhangs somewhere";
}

// With a 100-pixel display the atlas is at most 100 wide and grows in whole 14-pixel rows; a
// height above 14 means the glyphs wrapped. At height 150, W is wider than the display, so the
// atlas widens to hold that glyph rather than clipping it.
TEST_F(Fonts, AtlasRowsWrapAtTheDisplayWidth) {
    GraphicsStore narrow(SurfaceSettings{}, 100);
    gxFont* font = narrow.loadFont("arial", 14, 0);
    ASSERT_NE(font, nullptr);
    gxCanvas* atlas = font->getAtlas();
    EXPECT_LE(atlas->getWidth(), 100);
    EXPECT_EQ(atlas->getHeight() % 14, 0);
    EXPECT_GT(atlas->getHeight(), 14);
    gxFont* huge = narrow.loadFont("arial", 150, 0);
    ASSERT_NE(huge, nullptr);
    EXPECT_GT(huge->getWidth('W'), 100);
    EXPECT_GE(huge->getAtlas()->getWidth(), huge->getWidth('W')) << "a wide glyph gets its own row";
}

// The backslash spelling must resolve to the same file, so the store's set keeps a single entry. A
// missing file is not added, yet loading still succeeds by treating the path as a face name.
TEST_F(Fonts, FontFileIsAddedOnce) {
    ScratchFolder folder;
    const std::string file = folder.file("LiberationSerif.ttf");
    std::filesystem::copy_file(systemSerifFile, file);
    gxFont* first = store_.loadFont(file, 12, 0);
    std::string windowsStyle = file;
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    gxFont* second = store_.loadFont(windowsStyle, 12, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(store_.getFontFiles(), (std::set<std::string>{file}));
    EXPECT_NE(store_.loadFont(folder.file("missing.ttf"), 12, 0), nullptr)
        << "a file that cannot be added is still tried by name";
    EXPECT_EQ(store_.getFontFiles().size(), 1u);
}

// writeFontWithFamily writes a copy of the system font whose family is renamed to MyFace, so
// opening MyFace by name shows that the file was registered. The path given differs in case for
// both folder and file and uses backslashes, but the set records the path as it exists on disk.
TEST_F(Fonts, FontFilesAreFoundInAnyCaseAndWithBackslashes) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.file("fonts"));
    const std::string file = folder.file("fonts/myface.ttf");
    ASSERT_TRUE(writeFontWithFamily(file, systemSerifFile, "MyFace"));
    std::string windowsStyle = folder.path() + "/Fonts/MyFace.TTF";
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');

    ASSERT_NE(store_.loadFont(windowsStyle, 12, 0), nullptr);
    EXPECT_EQ(store_.getFontFiles(), (std::set<std::string>{file}));
    FontRequest request;
    request.face = "MyFace";
    request.height = 12;
    const auto face = FontFace::open(request);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->familyName(), "MyFace") << "the file's own face, not a stand-in";
}

// Freeing drops the font together with its atlas canvas, so both verify calls return null. The
// second freeFont is given a pointer the store no longer knows and must be ignored.
TEST_F(Fonts, FreeingIgnoresUnknownFonts) {
    gxFont* font = store_.loadFont("arial", 10, 0);
    ASSERT_NE(font, nullptr);
    gxCanvas* atlas = font->getAtlas();
    store_.freeFont(font);
    EXPECT_EQ(store_.verifyFont(font), nullptr);
    EXPECT_EQ(store_.verifyCanvas(atlas), nullptr) << "the atlas went with it";
    store_.freeFont(font);
}

// Every pixel of the canvas as '#' (the colour), '.' (the background) or '?' (neither).
Picture textPicture(gxCanvas& canvas, uint32_t colour, uint32_t background) {
    Picture rows;
    // getPixelFast is used only between lock and unlock.
    canvas.lock();
    for (int y = 0; y < canvas.getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.getWidth(); ++x) {
            const uint32_t p = canvas.getPixelFast(x, y);
            row += p == colour ? '#' : p == background ? '.' : '?';
        }
        rows.push_back(row);
    }
    canvas.unlock();
    return rows;
}

// A bounding box with right and bottom exclusive. left and top start very large and right and
// bottom start at -1, so the first mark found sets all four; when count is 0 the box means
// nothing.
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
};

// Marks at x 3, 4 and 5 on row 2 alone give left 3, right 6, top 2, bottom 3 and count 3.
Extent extentOf(const Picture& rows, char mark) {
    Extent e;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            if (rows[y][x] == mark) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x + 1);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y + 1);
                ++e.count;
            }
    return e;
}

// The text must use exactly one colour, with no blended edge pixels, and stay inside the cells
// that start at (5, 4). The drawn field is the value expected back: black set as the colour reads
// back as 0xFF000010, and the 16-bit red keeps 0xF8 because its top five bits survive r5g6b5.
TEST_F(Fonts, TextIsDrawnInOneColourInsideItsCells) {
    gxFont* font = store_.loadFont("arial", 16, 0);
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* name;
        SurfaceFormat format;
        uint32_t colour, background, drawn;
    };
    const Case cases[] = {
        {"white on black", surface_formats::x8r8g8b8, white, black, white},
        {"black is drawn near black", surface_formats::x8r8g8b8, black, white, 0xFF000010},
        {"on a 16-bit canvas", surface_formats::r5g6b5, 0xFFF80000, black, 0xFFF80000},
        {"on a canvas with alpha", surface_formats::a8r8g8b8, 0xFF00FF00, black, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        gxCanvas* canvas = nullptr;
        auto own = makeCanvas(60, 24, c.format);
        canvas = own.get();
        canvas->setFont(font);
        canvas->setClsColor(c.background);
        canvas->cls();
        canvas->setColor(c.colour);
        canvas->text(5, 4, "Hg");
        const Picture drawn = textPicture(*canvas, c.drawn, c.background | 0xFF000000);
        const Extent ink = extentOf(drawn, '#');
        EXPECT_EQ(extentOf(drawn, '?').count, 0) << c.name << ": no other colours";
        EXPECT_GT(ink.count, 20) << c.name;
        EXPECT_GE(ink.left, 5) << c.name;
        EXPECT_LE(ink.right, 5 + font->getWidth("Hg")) << c.name;
        EXPECT_GE(ink.top, 4) << c.name;
        EXPECT_LE(ink.bottom, 4 + font->getHeight()) << c.name;
    }
}

// The cut canvas has origin (2, 1), so text placed at (8, 4) lands where the whole canvas drew at
// (10, 5). Its viewport covers x 14 to 33 and y 9 to 14, so the expected picture is the whole one
// with everything outside that box cleared.
TEST_F(Fonts, TextIsClippedToTheViewportAndFollowsTheOrigin) {
    gxFont* font = store_.loadFont("arial", 16, 0);
    ASSERT_NE(font, nullptr);
    auto whole = makeCanvas(80, 30);
    whole->setFont(font);
    whole->text(10, 5, "MMMM");
    auto cut = makeCanvas(80, 30);
    cut->setFont(font);
    cut->setViewport(14, 9, 20, 6);
    cut->setOrigin(2, 1);
    cut->text(8, 4, "MMMM");
    Picture expected = picture(*whole, white);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (x < 14 || x >= 34 || y < 9 || y >= 15) expected[y][x] = '.';
    EXPECT_EQ(picture(*cut, white), expected);
}

// Flag 4 underlines. Two spaces have no ink of their own, so any row filled across their full
// width must be the underline, and only the underlined font may have one.
TEST_F(Fonts, UnderlineCoversTheCellWidth) {
    gxFont* plain = store_.loadFont("arial", 20, 0);
    gxFont* underlined = store_.loadFont("arial", 20, 4);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(underlined, nullptr);
    for (gxFont* font : {plain, underlined}) {
        auto canvas = makeCanvas(40, 20);
        canvas->setFont(font);
        canvas->text(0, 0, "  ");
        const Picture drawn = picture(*canvas, white);
        const int width = font->getWidth("  ");
        int fullRows = 0;
        for (const std::string& row : drawn)
            if (row.substr(0, width) == std::string(width, '#')) ++fullRows;
        EXPECT_EQ(fullRows > 0, font == underlined);
    }
}

} // namespace
