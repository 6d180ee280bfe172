#include "command_calls.h"
#include "media/canvas/canvas.h"
#include "media/graphics/graphics_module.h"
#include "media/movies/movie_commands.h"
#include "movie_files.h"
#include "platform/movies/movie_sound.h"
#include "platform/sound/sound_output.h"
#include "platform/surface/surface.h"
#include "registered_signatures.h"
#include "scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

constexpr uint32_t red = 0xFFFF0000;
constexpr uint32_t green = 0xFF00FF00;
constexpr uint32_t blue = 0xFF0000FF;
constexpr uint32_t black = 0xFF000000;
constexpr int rate = 44100;

const char* const bitMaskError = "error gxCanvas::updateBitMask dest out of range";

// Runs programs that play the clip of three 16 x 16 frames (red, green, blue) on the
// 400 x 300 start-up buffer, with the sound of movies and of the sound kit each on a
// loopback output.
class MovieCommands : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        useLoopbackSoundOutput(true);
        useLoopbackMovieSound(true);
        clip_ = clip("clip.nut", 0);
    }
    void TearDown() override {
        useLoopbackSoundOutput(false);
        useLoopbackMovieSound(false);
    }

    std::string clip(const std::string& name, int soundFrames) {
        const std::string path = folder_.file(name);
        TestMovie movie;
        movie.frames = plainFrames(16, 16, {red, green, blue});
        if (soundFrames > 0) movie.sound = sineTone(soundFrames, 1, rate, 441, 12000);
        EXPECT_TRUE(writeMovie(path, movie));
        return path;
    }

    std::string textFile(const std::string& name, const std::string& bytes) {
        const std::string path = folder_.file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static int open(const std::string& path) { return call<int>("OpenMovie", text(path)); }
    static int draw(int movie, int x = 0, int y = 0, int w = -1, int h = -1) {
        return call<int>("DrawMovie", movie, x, y, w, h);
    }
    static uint32_t pixel(int x, int y) { return call<int>("ReadPixel", x, y, 0); }

    ScratchFolder folder_;
    std::string clip_;
};

// The next stereo frames of an output, or nothing when it is not open as a loopback one.
std::vector<int16_t> listen(bool (*render)(int16_t*, int), int frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    if (!render(samples.data(), frames)) samples.clear();
    return samples;
}

double level(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t sample : samples) sum += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

TEST(MovieRegistrations, AreTheMovieCommandsInTheirOrder) {
    EXPECT_THAT(signaturesOf(registerMovieCommands),
                ElementsAre("%OpenMovie$file", "%DrawMovie%movie%x=0%y=0%w=-1%h=-1",
                            "%MovieWidth%movie", "%MovieHeight%movie", "%MoviePlaying%movie",
                            "CloseMovie%movie"));
}

TEST_F(MovieCommands, DrawMovieShowsAFrameACallUntilNoneIsLeft) {
    std::vector<int> drawn, playing;
    std::vector<uint32_t> corner, beside;
    int width = 0, height = 0, playingBefore = 0;
    const std::vector<std::string> events = runAsProgram([&] {
        const int movie = open(clip_);
        ASSERT_NE(movie, 0);
        width = call<int>("MovieWidth", movie);
        height = call<int>("MovieHeight", movie);
        playingBefore = call<int>("MoviePlaying", movie);
        for (int i = 0; i < 5; ++i) {
            drawn.push_back(draw(movie, 10, 20));
            playing.push_back(call<int>("MoviePlaying", movie));
            corner.push_back(pixel(25, 35));
            beside.push_back(pixel(26, 35));
        }
        call("CloseMovie", movie);
    });
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(playingBefore, 1);
    EXPECT_THAT(drawn, ElementsAre(1, 1, 1, 0, 0));
    EXPECT_THAT(playing, ElementsAre(1, 1, 1, 0, 0));
    EXPECT_THAT(corner, ElementsAre(red, green, blue, blue, blue)) << "at its own size";
    EXPECT_THAT(beside, ElementsAre(black, black, black, black, black));
    EXPECT_THAT(events, Contains("info Program has ended"));
}

TEST_F(MovieCommands, AFrameStretchesOverTheRectangleGivenWhateverTheOriginAndViewport) {
    std::vector<uint32_t> pixels;
    runAsProgram([&] {
        const int movie = open(clip_);
        call("Origin", 100, 100);
        call("Viewport", 0, 0, 1, 1);
        draw(movie, 0, 0, 40, 4);
        call("Origin", 0, 0);
        call("Viewport", 0, 0, 400, 300);
        for (auto [x, y] : {std::pair{0, 0}, {39, 3}, {40, 0}, {0, 4}})
            pixels.push_back(pixel(x, y));
    });
    EXPECT_THAT(pixels, ElementsAre(red, red, black, black));
}

// Such a frame shows nothing at all and is used up all the same.
TEST_F(MovieCommands, AFramePartlyOutsideTheBufferShowsNothing) {
    std::vector<int> drawn;
    std::vector<uint32_t> pixels;
    runAsProgram([&] {
        const int movie = open(clip_);
        drawn.push_back(draw(movie, 392, 0));
        drawn.push_back(draw(movie, -8, 100));
        drawn.push_back(draw(movie, 0, 200, 800, 16));
        drawn.push_back(draw(movie, 0, 0));
        for (auto [x, y] : {std::pair{392, 0}, {399, 15}, {0, 100}, {7, 115}, {0, 200}})
            pixels.push_back(pixel(x, y));
    });
    EXPECT_THAT(drawn, ElementsAre(1, 1, 1, 0));
    EXPECT_THAT(pixels, ElementsAre(black, black, black, black, black));
}

// The buffer's masks are rebuilt over the part of the rectangle on the buffer, and only
// there: before the mend such a draw reported "dest out of range" and ended the run.
TEST_F(MovieCommands, AMovieDrawnPartlyOutsideABufferWithMasksKeepsTheRunGoing) {
    std::vector<uint32_t> before, after;
    const std::vector<std::string> events = runAsProgram([&] {
        const int movie = open(clip_);
        gx_canvas->ensureMasks();
        draw(movie, 32, 1);
        before.assign(gx_canvas->getMaskRow(2), gx_canvas->getMaskRow(2) + 3);
        draw(movie, 392, 1);
        draw(movie, -8, -8, 416, 10); // rows 0 and 1, and wider than the buffer
        after.assign(gx_canvas->getMaskRow(2), gx_canvas->getMaskRow(2) + 3);
    });
    EXPECT_THAT(events, Not(Contains(bitMaskError)));
    EXPECT_THAT(events, Contains("info Program has ended"));
    EXPECT_THAT(before, ElementsAre(0u, 0xFFFF0000u, 0u)) << "pixels 32 to 47 are drawn";
    EXPECT_EQ(after, before) << "the row below the damage keeps its words";
}

// Decoders leave the unused byte of 32-bit pixels set. Black grabbed from a movie reads as
// black and is transparent to the collision masks: under the default black mask it must
// be left out of the drawing too, at every depth.
TEST_F(MovieCommands, BlackGrabbedFromAMovieIsLeftOutUnderTheBlackMask) {
    const std::string dark = folder_.file("dark.nut");
    TestMovie movie;
    movie.frames = plainFrames(16, 16, {black});
    ASSERT_TRUE(writeMovie(dark, movie));
    for (int depth : {32, 24, 16}) {
        SCOPED_TRACE(depth);
        uint32_t grabbed = 0;
        int drawn = -1, collides = -1;
        runAsProgram([&] {
            call("Graphics", 640, 480, depth, 1);
            draw(open(dark));
            const int image = call<int>("CreateImage", 16, 16, 1);
            call("GrabImage", image, 0, 0, 0);
            call("ClsColor", 0, 0, 255);
            call("Cls");
            const uint32_t cleared = pixel(0, 0);
            call("DrawImage", image, 0, 0, 0);
            drawn = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) drawn += pixel(x, y) != cleared;
            grabbed = call<int>("ReadPixel", 3, 3, call<int>("ImageBuffer", image, 0));
            collides = call<int>("ImageRectCollide", image, 0, 0, 0, 0, 0, 16, 16);
        });
        EXPECT_EQ(grabbed, black);
        EXPECT_EQ(collides, 0);
        EXPECT_EQ(drawn, 0) << "of 256 black pixels";
    }
}

// A pixel of the current buffer as its surface stores it.
uint32_t rawPixel(int x, int y) {
    PixelSurface& surface = *gx_canvas->getSurface();
    LockedBits bits;
    uint32_t raw = 0;
    if (!surface.lock(bits)) return raw;
    const int size = surface.format().bytesPerPixel();
    std::memcpy(&raw, bits.bits + y * bits.pitch + x * size, size);
    surface.unlock();
    return raw;
}

// Of the current buffer: how many pixels outside the rectangle differ from the sentinel
// and how many inside still hold it, and the first of each.
struct BufferCheck {
    int changedOutside = 0, untouchedInside = 0;
    std::string firstChanged, firstUntouched;
};

BufferCheck checkBuffer(int left, int top, int right, int bottom, uint32_t sentinel) {
    BufferCheck check;
    PixelSurface& surface = *gx_canvas->getSurface();
    LockedBits bits;
    if (!surface.lock(bits)) return check;
    const int size = surface.format().bytesPerPixel();
    auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            uint32_t raw = 0;
            std::memcpy(&raw, bits.bits + y * bits.pitch + x * size, size);
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            if (!inside && raw != sentinel && check.changedOutside++ == 0)
                check.firstChanged = at(x, y);
            if (inside && raw == sentinel && check.untouchedInside++ == 0)
                check.firstUntouched = at(x, y);
        }
    surface.unlock();
    return check;
}

// The scaler writes whole vector strokes past the end of rows whose width is not a multiple
// of theirs. A movie drawn at its own size into the bottom-right corner of the back buffer,
// stretched there (through the movie's own canvas, exactly the clip's size), or into an
// image of its size, changes its rectangle and nothing else, at every depth and for clips
// coded in RGB and in YUV. The heap checks that this program runs under end it where a
// draw writes past the end of a buffer.
TEST_F(MovieCommands, DrawMovieChangesItsRectangleAndNothingElse) {
    const std::pair<int, int> sizes[] = {{1, 6}, {3, 2}, {17, 3}, {100, 4}};
    const struct {
        const char* name;
        MovieCoding coding;
    } codings[] = {
        {"raw RGB", MovieCoding::rawRgb},
        {"lossless RGB", MovieCoding::losslessRgb},
        {"YUV", MovieCoding::lossyYuv},
    };
    struct Clip {
        std::string name, path;
        int width, height;
    };
    std::vector<Clip> clips;
    for (const auto& coding : codings)
        for (auto [width, height] : sizes) {
            Clip clip{coding.name + std::string(" ") + std::to_string(width) + " x " +
                          std::to_string(height),
                      folder_.file("clip" + std::to_string(clips.size()) + ".nut"), width, height};
            TestMovie movie;
            movie.frames = plainFrames(width, height, {0xFF3081C0, 0xFFE0C040});
            movie.coding = coding.coding;
            ASSERT_TRUE(writeMovie(clip.path, movie)) << clip.name;
            clips.push_back(clip);
        }
    enum class Target { ownSizeInCorner, stretchedInCorner, imageOfItsSize };
    const struct {
        const char* name;
        Target target;
    } targets[] = {
        {"at its own size in the back buffer's corner", Target::ownSizeInCorner},
        {"stretched twice in the back buffer's corner", Target::stretchedInCorner},
        {"into an image of its size", Target::imageOfItsSize},
    };
    constexpr int screenWidth = 640, screenHeight = 480;
    for (int depth : {32, 24, 16}) {
        std::vector<std::string> failures;
        int depthDrawnAt = 0, checked = 0;
        const std::vector<std::string> events = runAsProgram([&] {
            call("Graphics", screenWidth, screenHeight, depth, 1);
            depthDrawnAt = gx_canvas->getSurface()->format().depth;
            for (const Clip& clip : clips)
                for (const auto& t : targets) {
                    const int scale = t.target == Target::stretchedInCorner ? 2 : 1;
                    const int w = clip.width * scale, h = clip.height * scale;
                    int image = 0, x = screenWidth - w, y = screenHeight - h;
                    if (t.target == Target::imageOfItsSize) {
                        image = call<int>("CreateImage", clip.width, clip.height, 1);
                        call("SetBuffer", call<int>("ImageBuffer", image, 0));
                        x = y = 0;
                    } else {
                        call("SetBuffer", call<int>("BackBuffer"));
                    }
                    call("ClsColor", 10, 200, 90);
                    call("Cls");
                    const uint32_t sentinel = rawPixel(0, 0);
                    const int movie = open(clip.path);
                    const int drawn = draw(movie, x, y, w, h);
                    const BufferCheck check = checkBuffer(x, y, x + w, y + h, sentinel);
                    const std::string what = clip.name + " " + t.name;
                    if (drawn != 1) failures.push_back(what + ": not drawn");
                    if (check.changedOutside)
                        failures.push_back(what + ": " + std::to_string(check.changedOutside) +
                                           " changed outside, the first at " + check.firstChanged);
                    if (check.untouchedInside)
                        failures.push_back(what + ": " + std::to_string(check.untouchedInside) +
                                           " left inside, the first at " + check.firstUntouched);
                    call("CloseMovie", movie);
                    if (image) call("FreeImage", image);
                    ++checked;
                }
        });
        EXPECT_EQ(depthDrawnAt, depth);
        EXPECT_EQ(checked, static_cast<int>(clips.size() * std::size(targets))) << depth << " bits";
        EXPECT_THAT(failures, ElementsAre()) << depth << " bits";
        EXPECT_THAT(events, Contains("info Program has ended")) << depth << " bits";
    }
}

std::string hex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// A texture's buffer has a format of its own where its flags ask for alpha or a mask: the
// picture is converted into it, at its own size and stretched, as DrawBlock and CopyRect
// convert, and the rest of the buffer keeps its colour.
TEST_F(MovieCommands, AFrameLandsOnTextureBuffersOfEveryFormat) {
    for (int depth : {16, 32}) {
        std::vector<std::string> failures;
        int checked = 0;
        const std::vector<std::string> events = runAsProgram([&] {
            call("Graphics3D", 160, 120, depth, 2);
            for (int flags : {1, 2, 3, 4, 5}) {
                const int texture = call<int>("CreateTexture", 32, 32, flags, 1);
                call("SetBuffer", call<int>("TextureBuffer", texture, 0));
                call("ClsColor", 10, 200, 90);
                call("Cls");
                const uint32_t background = pixel(0, 0);
                const int movie = open(clip_);
                draw(movie, 8, 8);
                draw(movie, 0, 0, 32, 4);
                const struct {
                    int x, y;
                    uint32_t colour;
                } probes[] = {{8, 8, red},        {23, 23, red}, {24, 24, background},
                              {7, 8, background}, {0, 0, green}, {31, 3, green},
                              {0, 4, background}};
                for (const auto& probe : probes) {
                    const uint32_t got = pixel(probe.x, probe.y);
                    if (got != probe.colour)
                        failures.push_back("flags " + std::to_string(flags) + " at " +
                                           std::to_string(probe.x) + "," + std::to_string(probe.y) +
                                           ": " + hex(got));
                }
                call("CloseMovie", movie);
                call("FreeTexture", texture);
                ++checked;
            }
        });
        EXPECT_EQ(checked, 5) << depth << " bits";
        EXPECT_THAT(failures, ElementsAre()) << depth << " bits";
        EXPECT_THAT(events, Contains("info Program has ended")) << depth << " bits";
    }
}

TEST_F(MovieCommands, FilesThatAreNoMovieGiveZero) {
    const std::string list = textFile("list.ffconcat", "ffconcat version 1.0\nfile clip.nut\n");
    const std::vector<std::string> names = {
        textFile("notes.txt", "Not a movie at all, only a line of text.\n"),
        folder_.file("missing.nut"),
        list,
    };
    std::vector<int> movies;
    runAsProgram([&] {
        for (const std::string& name : names) movies.push_back(open(name));
    });
    EXPECT_THAT(movies, ElementsAre(0, 0, 0));
}

TEST_F(MovieCommands, AFileIsNamedAsProgramsNameIt) {
    int movie = 0;
    runAsProgram([&] { movie = open(folder_.path() + "\\CLIP.Nut"); });
    EXPECT_NE(movie, 0);
}

// The movie's sound goes to the movies' output, not to the sound kit's, from OpenMovie
// until CloseMovie, and stops with the graphics mode that owns the movie.
TEST_F(MovieCommands, AMovieSoundsOnItsOwnOutputUntilItIsClosed) {
    const std::string sounding = clip("sounding.nut", rate);
    double movieLevel = 0, kitLevel = -1;
    size_t kitSamples = 0;
    bool closedAfterCloseMovie = false, closedAfterGraphics = false;
    runAsProgram([&] {
        const int movie = open(sounding);
        movieLevel = level(listen(renderLoopbackMovieSound, 4096));
        const std::vector<int16_t> kit = listen(renderLoopbackSound, 4096);
        kitSamples = kit.size();
        kitLevel = level(kit);
        call("CloseMovie", movie);
        closedAfterCloseMovie = listen(renderLoopbackMovieSound, 16).empty();
        open(sounding);
        call("Graphics", 320, 200, 0, 2);
        closedAfterGraphics = listen(renderLoopbackMovieSound, 16).empty();
    });
    EXPECT_GT(movieLevel, 3000);
    EXPECT_EQ(kitSamples, 2u * 4096) << "the sound kit's output is open";
    EXPECT_LT(kitLevel, 2) << "and silent but for the mixer's rounding";
    EXPECT_TRUE(closedAfterCloseMovie);
    EXPECT_TRUE(closedAfterGraphics);
}

} // namespace
