#include "image_files.h"
#include "movie_files.h"
#include "platform/movies/movie_video.h"
#include "scratch_folder.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t red = 0xFFFF0000;
constexpr uint32_t green = 0xFF00FF00;
constexpr uint32_t blue = 0xFF0000FF;

class MoviePictures : public ::testing::Test {
protected:
    // Three 16 x 16 frames: red, green, blue.
    std::string clip(const std::string& name = "clip.nut") {
        const std::string path = folder_.file(name);
        TestMovie movie;
        movie.frames = plainFrames(16, 16, {red, green, blue});
        EXPECT_TRUE(writeMovie(path, movie));
        return path;
    }

    std::string text(const std::string& name, const std::string& bytes) {
        const std::string path = folder_.file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    ScratchFolder folder_;
};

// Every pixel of a surface as its raw value.
std::vector<uint32_t> rawPixels(PixelSurface& surface) {
    std::vector<uint32_t> pixels;
    LockedBits bits;
    if (!surface.lock(bits)) return pixels;
    const int size = surface.format().bytesPerPixel();
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            uint32_t value = 0;
            for (int b = 0; b < size; ++b)
                value |= bits.bits[y * bits.pitch + x * size + b] << 8 * b;
            pixels.push_back(value);
        }
    surface.unlock();
    return pixels;
}

TEST_F(MoviePictures, EachFrameInTurnInEveryFormatOfTheDisplayThenNoMore) {
    struct Case {
        const char* name;
        SurfaceFormat format;
        uint32_t red, green, blue; // raw pixels; unused bits are not compared
        uint32_t used;
    };
    const Case cases[] = {
        {"32 bits", surface_formats::x8r8g8b8, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
        {"24 bits", surface_formats::r8g8b8, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
        {"16 bits", surface_formats::r5g6b5, 0xF800, 0x07E0, 0x001F, 0xFFFF},
    };
    const std::string path = clip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto video = MovieVideo::open(path);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->width(), 16);
        EXPECT_EQ(video->height(), 16);
        auto surface = PixelSurface::create({16, 16, c.format, 0});
        ASSERT_NE(surface, nullptr);
        for (uint32_t expected : {c.red, c.green, c.blue}) {
            ASSERT_TRUE(video->decodeNextFrame(*surface, surface->bounds()));
            for (uint32_t pixel : rawPixels(*surface)) ASSERT_EQ(pixel & c.used, expected);
        }
        EXPECT_FALSE(video->decodeNextFrame(*surface, surface->bounds())) << "three frames only";
        EXPECT_FALSE(video->decodeNextFrame(*surface, surface->bounds())) << "and none later";
    }
}

// Whether each colour channel of the raw pixel lies within slack steps of the colour's
// channel, cut to the field's bits.
bool channelsNear(uint32_t pixel, uint32_t argb, const SurfaceFormat& format, int slack) {
    const struct {
        uint32_t mask;
        int byteShift;
    } channels[] = {{format.redMask, 16}, {format.greenMask, 8}, {format.blueMask, 0}};
    for (const auto& channel : channels) {
        int low = 0, bits = 0;
        while (!(channel.mask >> low & 1)) ++low;
        while (channel.mask >> (low + bits) & 1) ++bits;
        const int stored = static_cast<int>((pixel & channel.mask) >> low);
        const int wanted = static_cast<int>((argb >> channel.byteShift & 0xFF) >> (8 - bits));
        if (std::abs(stored - wanted) > slack) return false;
    }
    return true;
}

// Pictures one pixel wide keep their colour in every format of the display, as wider ones
// do, drawn at their own size or stretched. The colour has bits in every channel, so that
// a channel that comes out wrong shows; 5-6-5 pixels may be dithered by a step.
TEST_F(MoviePictures, PicturesOfEveryWidthKeepTheirColour) {
    constexpr uint32_t colour = 0xFF3081C0;
    struct Format {
        const char* name;
        SurfaceFormat format;
        int slack;
    };
    const Format formats[] = {
        {"32 bits", surface_formats::x8r8g8b8, 0},
        {"24 bits", surface_formats::r8g8b8, 0},
        {"16 bits", surface_formats::r5g6b5, 1},
    };
    struct Size {
        int clipWidth, clipHeight;
        int width, height; // drawn at
    };
    const Size sizes[] = {
        {1, 1, 1, 1}, {1, 3, 1, 3},   {1, 1, 1, 2},     {1, 2, 1, 1},   {1, 1, 4, 2},
        {2, 1, 2, 1}, {16, 1, 16, 1}, {16, 16, 16, 16}, {16, 16, 1, 4},
    };
    for (const Size& size : sizes) {
        const std::string path = folder_.file("plain.nut");
        TestMovie movie;
        movie.frames = plainFrames(size.clipWidth, size.clipHeight, {colour});
        ASSERT_TRUE(writeMovie(path, movie));
        for (const Format& f : formats) {
            SCOPED_TRACE(testing::Message()
                         << size.clipWidth << " x " << size.clipHeight << " drawn at " << size.width
                         << " x " << size.height << ", " << f.name);
            auto video = MovieVideo::open(path);
            ASSERT_NE(video, nullptr);
            auto surface = PixelSurface::create({size.width, size.height, f.format, 0});
            ASSERT_TRUE(video->decodeNextFrame(*surface, surface->bounds()));
            for (uint32_t pixel : rawPixels(*surface))
                ASSERT_TRUE(channelsNear(pixel, colour, f.format, f.slack))
                    << "read " << std::hex << pixel;
        }
    }
}

// Stripes three pixels wide of colours with bits in every channel, shifted by a pixel
// every second row: colour edges in every row and column.
TestImage stripedPicture(int width, int height) {
    constexpr uint32_t colours[] = {0xFFFF0000, 0xFF0000FF, 0xFF3081C0, 0xFFF0E020};
    TestImage picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.pixels.push_back(colours[(x + y / 2) / 3 % 4]);
    return picture;
}

// A surface over memory that the test owns: rows of exactly its width, no padding, then
// guard bytes after the last row; every byte holds a sentinel until something writes it.
class GuardedSurface {
public:
    static constexpr uint8_t sentinel = 0xA5;
    static constexpr size_t guardBytes = 256;

    GuardedSurface(int width, int height, const SurfaceFormat& format)
        : pitch_(width * format.bytesPerPixel()),
          bytes_(static_cast<size_t>(pitch_) * height + guardBytes, sentinel),
          surface_(PixelSurface::wrap(width, height, pitch_, format, bytes_.data())) {}

    PixelSurface& surface() { return *surface_; }

    // The raw pixels of the rectangle, rows from the top.
    std::vector<uint32_t> pixelsIn(const SurfaceRect& rect) const {
        std::vector<uint32_t> pixels;
        const int size = surface_->format().bytesPerPixel();
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                uint32_t value = 0;
                for (int b = 0; b < size; ++b) value |= bytes_[y * pitch_ + x * size + b] << 8 * b;
                pixels.push_back(value);
            }
        return pixels;
    }
    // The first byte outside the rectangle's pixels (the guard bytes among them) that lost
    // the sentinel, or -1.
    long firstChangedOutside(const SurfaceRect& rect) const {
        const int size = surface_->format().bytesPerPixel();
        for (size_t i = 0; i < bytes_.size(); ++i) {
            const int y = static_cast<int>(i / pitch_), x = static_cast<int>(i % pitch_) / size;
            const bool inside = y < surface_->height() && x >= rect.left && x < rect.right &&
                                y >= rect.top && y < rect.bottom;
            if (!inside && bytes_[i] != sentinel) return static_cast<long>(i);
        }
        return -1;
    }

private:
    int pitch_;
    std::vector<uint8_t> bytes_;
    std::shared_ptr<PixelSurface> surface_;
};

// The scaler writes whole vector strokes, which reach past the end of a row whose width
// is not a multiple of theirs: a picture of any width, drawn at its own size or stretched,
// changes the pixels of its rectangle and no other byte, also where the rectangle ends at
// the surface's right and bottom edges and where it is the whole surface. Its pixels are
// exact for RGB-coded clips at every depth of the display (at 16 bits too, where the
// scaler mixes neighbours at colour edges), and YUV-coded ones at 16 bits stay within a
// step of what they give at 32.
TEST_F(MoviePictures, APictureChangesItsRectangleAndNothingElse) {
    struct Coding {
        const char* name;
        MovieCoding coding;
        bool rgb;
    };
    const Coding codings[] = {
        {"raw RGB", MovieCoding::rawRgb, true},
        {"lossless RGB", MovieCoding::losslessRgb, true},
        {"YUV", MovieCoding::lossyYuv, false},
    };
    struct Format {
        const char* name;
        SurfaceFormat format;
    };
    const Format formats[] = {
        {"32 bits", surface_formats::x8r8g8b8},
        {"24 bits", surface_formats::r8g8b8},
        {"16 bits", surface_formats::r5g6b5},
    };
    const std::pair<int, int> sizes[] = {{1, 6},  {2, 2},  {3, 5},   {7, 3},
                                         {15, 4}, {17, 2}, {100, 6}, {130, 3}};
    constexpr int margin = 4; // left of and above a rectangle in the surface's corner
    for (const Coding& coding : codings)
        for (auto [clipWidth, clipHeight] : sizes) {
            const std::string path = folder_.file("striped.nut");
            TestMovie movie;
            movie.frames = {stripedPicture(clipWidth, clipHeight)};
            movie.coding = coding.coding;
            ASSERT_TRUE(writeMovie(path, movie)) << coding.name;
            for (int scale : {1, 2}) {
                const int width = clipWidth * scale, height = clipHeight * scale;
                // What the picture should look like: the clip's own pixels, or where the
                // scaler makes pixels of its own, what it gives at 32 bits.
                std::vector<uint32_t> wanted = movie.frames[0].pixels;
                if (scale != 1 || !coding.rgb) {
                    auto video = MovieVideo::open(path);
                    GuardedSurface reference(width, height, surface_formats::x8r8g8b8);
                    ASSERT_TRUE(video && video->decodeNextFrame(reference.surface(),
                                                                reference.surface().bounds()));
                    wanted = reference.pixelsIn(reference.surface().bounds());
                }
                for (const Format& f : formats)
                    for (bool alone : {true, false}) {
                        SCOPED_TRACE(testing::Message()
                                     << coding.name << " " << clipWidth << " x " << clipHeight
                                     << " drawn at " << width << " x " << height << ", " << f.name
                                     << (alone ? ", the whole surface" : ", in a corner"));
                        const int corner = alone ? 0 : margin;
                        GuardedSurface target(corner + width, corner + height, f.format);
                        const SurfaceRect rect{corner, corner, corner + width, corner + height};
                        auto video = MovieVideo::open(path);
                        ASSERT_NE(video, nullptr);
                        ASSERT_TRUE(video->decodeNextFrame(target.surface(), rect));
                        EXPECT_EQ(target.firstChangedOutside(rect), -1);
                        const std::vector<uint32_t> pixels = target.pixelsIn(rect);
                        const int slack = !coding.rgb && f.format.depth == 16 ? 1 : 0;
                        size_t wrong = 0, first = 0;
                        for (size_t i = pixels.size(); i-- > 0;)
                            if (!channelsNear(pixels[i], wanted[i], f.format, slack))
                                ++wrong, first = i;
                        EXPECT_EQ(wrong, 0u)
                            << "pixels off, the first at " << first % width << ", " << first / width
                            << ": " << std::hex << pixels[first] << " for " << wanted[first];
                    }
            }
        }
}

TEST_F(MoviePictures, AFrameIsScaledToTheRectangleAndGoesNowhereElse) {
    auto video = MovieVideo::open(clip());
    ASSERT_NE(video, nullptr);
    auto surface = PixelSurface::create({6, 4, surface_formats::x8r8g8b8, 0});
    ASSERT_TRUE(surface->fill(surface->bounds(), 0));
    ASSERT_TRUE(video->decodeNextFrame(*surface, {1, 1, 5, 3}));
    std::string picture;
    for (uint32_t pixel : rawPixels(*surface))
        picture += (pixel & 0xFFFFFF) == 0xFF0000 ? '#' : '.';
    EXPECT_EQ(picture, "......"
                       ".####."
                       ".####."
                       "......");
}

TEST_F(MoviePictures, AFrameForARectangleOutsideTheSurfaceIsUsedUp) {
    auto video = MovieVideo::open(clip());
    ASSERT_NE(video, nullptr);
    auto surface = PixelSurface::create({16, 16, surface_formats::x8r8g8b8, 0});
    EXPECT_FALSE(video->decodeNextFrame(*surface, {8, 0, 24, 16}));
    ASSERT_TRUE(video->decodeNextFrame(*surface, surface->bounds()));
    EXPECT_EQ(rawPixels(*surface)[0] & 0xFFFFFF, 0x00FF00u) << "the red frame went";
}

TEST_F(MoviePictures, ASurfaceFormatFramesDoNotConvertToUsesTheFrameUp) {
    auto video = MovieVideo::open(clip());
    ASSERT_NE(video, nullptr);
    auto odd = PixelSurface::create({16, 16, surface_formats::a4r4g4b4, 0});
    auto plain = PixelSurface::create({16, 16, surface_formats::x8r8g8b8, 0});
    EXPECT_FALSE(video->decodeNextFrame(*odd, odd->bounds()));
    ASSERT_TRUE(video->decodeNextFrame(*plain, plain->bounds()));
    EXPECT_EQ(rawPixels(*plain)[0] & 0xFFFFFF, 0x00FF00u) << "the red frame went";
}

TEST_F(MoviePictures, FilesThatAreNoMovieDoNotOpen) {
    TestImage picture{2, 2, {red, green, blue, red}};
    ASSERT_TRUE(writeBmp24(folder_.file("picture.bmp"), picture));
    ASSERT_TRUE(writeWav(folder_.file("tone.wav"), sineTone(4410, 1, 44100, 441, 8000)));
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"text", text("notes.txt", "Not a movie at all, only a line of text.\n")},
        {"an empty file", text("empty.avi", "")},
        {"a missing file", folder_.file("missing.avi")},
        {"a folder", folder_.path()},
        {"sound without pictures", folder_.file("tone.wav")},
    };
    for (const auto& c : cases) EXPECT_EQ(MovieVideo::open(c.path), nullptr) << c.what;
}

// Lists and playlists in formats that FFmpeg reads name other inputs; the clips they name
// open by themselves, and FFmpeg would follow the names with the file protocol alone.
TEST_F(MoviePictures, AFileThatNamesOtherFilesDoesNotOpenThem) {
    const std::string named = clip("part.nut");
    ASSERT_NE(MovieVideo::open(named), nullptr);
    ASSERT_NE(MovieVideo::open(clip("segment.avi")), nullptr);
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a list of parts", text("list.ffconcat", "ffconcat version 1.0\nfile part.nut\n")},
        {"a list of parts by full path",
         text("full.ffconcat", "ffconcat version 1.0\nfile 'file:" + named + "'\n")},
        {"a playlist", text("list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                                         "segment.avi\n#EXT-X-ENDLIST\n")},
        {"a playlist of an address",
         text("web.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                          "http://127.0.0.1:9/segment.avi\n#EXT-X-ENDLIST\n")},
    };
    for (const auto& c : cases) EXPECT_EQ(MovieVideo::open(c.path), nullptr) << c.what;
}

} // namespace
