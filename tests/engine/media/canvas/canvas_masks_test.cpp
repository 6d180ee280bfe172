#include "canvas_pictures.h"
#include "core/boundary/error_channel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t white = 0xFFFFFFFF;

// A canvas whose '#' pixels are white on the black mask colour.
std::unique_ptr<gxCanvas> drawn(const Picture& rows) {
    auto canvas = makeCanvas(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                canvas->setPixel(static_cast<int>(x), static_cast<int>(y), white);
    return canvas;
}

TEST(CollisionMask, ThirtyThreePixelsWideHasThreeWordsAndZeroBitsBeyond) {
    auto canvas = makeCanvas(33, 2);
    canvas->setClsColor(white);
    canvas->cls();
    canvas->setPixel(31, 1, 0xFF000000);
    EXPECT_EQ(canvas->getMaskRow(0), nullptr) << "built on first need only";
    canvas->ensureMasks();
    ASSERT_EQ(canvas->getMaskRowWords(), 3);
    const uint32_t* first = canvas->getMaskRow(0);
    EXPECT_EQ(first[0], 0xFFFFFFFFu);
    EXPECT_EQ(first[1], 0x80000000u) << "x = 32 set, x = 33 to 63 clear";
    EXPECT_EQ(first[2], 0u);
    EXPECT_EQ(canvas->getMaskRow(1)[0], 0xFFFFFFFEu) << "x = 31 is the mask colour";
}

TEST(CollisionMask, AlphaIsIgnoredWhenComparingWithTheMaskColour) {
    auto canvas = makeCanvas(2, 1, surface_formats::a8r8g8b8);
    canvas->setPixel(0, 0, 0x80000000);
    canvas->setPixel(1, 0, 0x00000001);
    canvas->ensureMasks();
    EXPECT_EQ(canvas->getMaskRow(0)[0], 0x40000000u);
}

TEST(CollisionMask, DrawingKeepsTheMasksCurrent) {
    auto canvas = makeCanvas(40, 2);
    canvas->ensureMasks();
    canvas->plot(35, 0);
    EXPECT_EQ(canvas->getMaskRow(0)[1], 0x10000000u);
    canvas->rect(0, 1, 2, 1, true);
    EXPECT_EQ(canvas->getMaskRow(1)[0], 0xC0000000u);
    ASSERT_TRUE(canvas->lock());
    canvas->setPixelFast(0, 0, white);
    EXPECT_EQ(canvas->getMaskRow(0)[0], 0u) << "rebuilt at the final unlock, not before";
    canvas->unlock();
    EXPECT_EQ(canvas->getMaskRow(0)[0], 0x80000000u);
    canvas->cls();
    EXPECT_EQ(canvas->getMaskRow(0)[1], 0u);
}

// Pixels as decoders and 3D devices leave them, written past the canvas: colours whose
// other bits (the unused byte of x8r8g8b8, the unused bit of x1r5g5b5, alpha) are set on
// every other pixel. Drawn keyed onto a cleared canvas, an image must leave exactly the
// pixels that its collision masks leave out: in every format, whichever way the copy goes
// (pixel by pixel at the first draw, by the runs of unkeyed pixels from the second, a part
// too narrow for runs, onto a canvas of another format).
TEST(CollisionMask, KeyedDrawingLeavesExactlyThePixelsThatTheMasksLeaveOut) {
    namespace formats = surface_formats;
    struct Case {
        const char* name;
        SurfaceFormat image;
        SurfaceFormat target;
    };
    const Case cases[] = {
        {"32 bits", formats::x8r8g8b8, formats::x8r8g8b8},
        {"24 bits", formats::r8g8b8, formats::r8g8b8},
        {"16 bits", formats::r5g6b5, formats::r5g6b5},
        {"15 bits", formats::x1r5g5b5, formats::x1r5g5b5},
        {"32 bits with alpha", formats::a8r8g8b8, formats::a8r8g8b8},
        {"32 bits onto 16", formats::x8r8g8b8, formats::r5g6b5},
    };
    constexpr int width = 80, height = 6;
    struct Draw {
        const char* name;
        SurfaceRect part;
    };
    const Draw draws[] = {
        {"first draw", {0, 0, width, height}},
        {"second draw", {0, 0, width, height}},
        {"third draw", {0, 0, width, height}},
        {"narrow part", {30, 1, 50, 5}},
    };
    const uint32_t colours[] = {0xFF8000, 0x00C040, 0x4020FF, 0xFFFFFF};
    for (const Case& c : cases) {
        for (uint32_t mask : {0x000000u, 0x0000FFu}) {
            SCOPED_TRACE(testing::Message() << c.name << ", mask " << std::hex << mask);
            auto image = makeCanvas(width, height, c.image);
            image->setMask(mask);
            const gxPixelFormat format(c.image);
            const uint32_t otherBits = ~c.image.keyBits() & (c.image.depth == 32 ? ~0u : 0xFFFFu);
            LockedBits bits;
            ASSERT_TRUE(image->getSurface()->lock(bits));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // Bands of ten drawn pixels and five of the mask colour.
                    const uint32_t argb = (x + y) / 5 % 3 == 0 ? mask : colours[(x / 5 + y) % 4];
                    uint32_t value = format.toPixel(argb);
                    if ((x + y) % 2) value |= otherBits;
                    std::memcpy(bits.bits + y * bits.pitch + x * format.bytesPerPixel, &value,
                                format.bytesPerPixel);
                }
            image->getSurface()->unlock();
            image->ensureMasks();

            auto target = makeCanvas(width, height, c.target);
            target->setClsColor(0x123456);
            for (const Draw& d : draws) {
                SCOPED_TRACE(d.name);
                target->cls();
                ASSERT_TRUE(target->lock());
                const uint32_t below = target->getPixelFast(0, 0);
                target->unlock();
                target->blit(0, 0, image.get(), d.part.left, d.part.top, d.part.width(),
                             d.part.height(), false);
                ASSERT_TRUE(target->lock());
                for (int y = 0; y < d.part.height(); ++y)
                    for (int x = 0; x < d.part.width(); ++x) {
                        const int ix = d.part.left + x, iy = d.part.top + y;
                        const bool solid =
                            image->getMaskRow(iy)[ix / 32] & (0x80000000u >> ix % 32);
                        const bool drawn = target->getPixelFast(x, y) != below;
                        if (drawn != solid) {
                            target->unlock();
                            FAIL()
                                << "image pixel " << ix << "," << iy << (drawn ? " drawn" : " left")
                                << " but " << (solid ? "solid" : "transparent") << " to collisions";
                        }
                    }
                target->unlock();
            }
        }
    }
}

// Takes the runtime errors that the canvas reports while it is installed.
class RecordedErrors final : public ErrorChannel {
public:
    RecordedErrors() { setErrorChannel(this); }
    ~RecordedErrors() { setErrorChannel(nullptr); }
    void reportError(const char* message) override { messages.push_back(message); }
    void debugLog(const char*) override {}

    std::vector<std::string> messages;
};

// Pixels written past the canvas's own drawing, so that its masks do not know them yet.
void writeBehindTheMasks(gxCanvas& canvas, const std::vector<std::pair<int, int>>& points) {
    PixelSurface& surface = *canvas.getSurface();
    LockedBits bits;
    ASSERT_TRUE(surface.lock(bits));
    for (auto [x, y] : points) reinterpret_cast<uint32_t*>(bits.bits + y * bits.pitch)[x] = white;
    surface.unlock();
}

// A movie drawn partly outside its buffer damages a rectangle that reaches past it: the
// masks are rebuilt over the part on the canvas, without a report, and no word of another
// row is touched.
TEST(CollisionMask, DamageBeyondTheCanvasRebuildsThePartOnIt) {
    RecordedErrors errors;
    auto canvas = makeCanvas(40, 3);
    canvas->ensureMasks();
    writeBehindTheMasks(*canvas, {{38, 0}, {0, 1}});
    canvas->damage({-8, -4, 80, 1});
    EXPECT_THAT(errors.messages, ::testing::IsEmpty());
    EXPECT_EQ(canvas->getMaskRow(0)[0], 0u);
    EXPECT_EQ(canvas->getMaskRow(0)[1], 0x02000000u) << "x = 38 rebuilt";
    EXPECT_EQ(canvas->getMaskRow(1)[0], 0u) << "the next row is not damaged";
    const int modified = canvas->getModified();
    canvas->damage({50, 5, 60, 9});
    EXPECT_EQ(canvas->getModified(), modified + 1) << "damage wholly outside counts too";
    EXPECT_THAT(errors.messages, ::testing::IsEmpty());
}

TEST(Collide, CasesOfBoxesAndPixels) {
    auto dot = drawn({"#"});
    auto hole = drawn({"."});
    auto box = drawn({"####", "####"});
    struct Case {
        const char* name;
        gxCanvas* first;
        int x1, y1;
        gxCanvas* second;
        int x2, y2;
        bool solid;
        bool expected;
    };
    const Case cases[] = {
        {"edge to edge", box.get(), 0, 0, box.get(), 4, 0, true, false},
        {"one column shared", box.get(), 0, 0, box.get(), 3, 1, true, true},
        {"below", box.get(), 0, 0, box.get(), 0, 2, true, false},
        {"two opaque dots", dot.get(), 5, 5, dot.get(), 5, 5, false, true},
        {"a dot on a hole", dot.get(), 5, 5, hole.get(), 5, 5, false, false},
        {"a hole on a dot", hole.get(), 5, 5, dot.get(), 5, 5, false, false},
        {"a hole by its box", hole.get(), 5, 5, dot.get(), 5, 5, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.first->collide(c.x1, c.y1, c.second, c.x2, c.y2, c.solid), c.expected)
            << c.name;
}

TEST(Collide, HandleMovesTheBox) {
    auto box = drawn({"####", "####", "####", "####"});
    auto dot = drawn({"#"});
    box->setHandle(2, 2);
    EXPECT_TRUE(box->collide(10, 10, dot.get(), 8, 8, false));
    EXPECT_FALSE(box->collide(10, 10, dot.get(), 7, 8, false));
    EXPECT_FALSE(box->collide(10, 10, dot.get(), 12, 11, false));
    EXPECT_TRUE(box->collide(10, 10, dot.get(), 11, 11, false));
}

TEST(Collide, ShiftedWordsMatchScreenColumnsOnly) {
    // Frames 40 pixels apart: a shift of 8 bits, and the right frame's pixels 24 to 31
    // carry over into the next word of the left frame's row.
    auto left = makeCanvas(100, 2);
    left->setPixel(50, 1, white);
    left->setPixel(70, 1, white);
    for (int x = 0; x < 100; ++x) {
        auto right = makeCanvas(100, 2);
        right->setPixel(x, 1, white);
        const bool sameColumn = x == 10 || x == 30;
        EXPECT_EQ(left->collide(0, 0, right.get(), 40, 0, false), sameColumn) << x;
        EXPECT_EQ(right->collide(40, 0, left.get(), 0, 0, false), sameColumn) << x;
    }
}

TEST(RectCollide, TransparentAreaOnlyOverlapsByBox) {
    auto frame = drawn({"#.....#", ".......", "#.....#"});
    EXPECT_FALSE(frame->rect_collide(0, 0, 1, 0, 5, 3, false));
    EXPECT_TRUE(frame->rect_collide(0, 0, 1, 0, 5, 3, true));
    EXPECT_TRUE(frame->rect_collide(0, 0, 1, 0, 6, 1, false));
    EXPECT_TRUE(frame->rect_collide(10, 20, 4, 22, 10, 10, false));
    EXPECT_FALSE(frame->rect_collide(10, 20, 17, 20, 3, 3, true)) << "edge to edge";
}

TEST(RectCollide, SpansManyWords) {
    auto wide = makeCanvas(100, 1);
    wide->setPixel(70, 0, white);
    EXPECT_TRUE(wide->rect_collide(0, 0, 5, 0, 90, 1, false));
    EXPECT_TRUE(wide->rect_collide(0, 0, 70, 0, 1, 1, false));
    EXPECT_FALSE(wide->rect_collide(0, 0, 71, 0, 29, 1, false));
    EXPECT_FALSE(wide->rect_collide(0, 0, 0, 0, 70, 1, false));
}

} // namespace
