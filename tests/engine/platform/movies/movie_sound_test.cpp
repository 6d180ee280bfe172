/*
 * Plays tones written into test movies through the movies' loopback output and checks what it
 * renders: a level at the start and silence after the tone, both stereo sides, no sound for a
 * movie without one, and two movies mixing until each is closed. SetUp turns loopback on before
 * any sound plays and TearDown turns it off. listen gives nothing once the output is closed, which
 * shows when the last sound has been released.
 */
#include "movie_files.h"
#include "platform/movies/movie_sound.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int rate = 44100;

// Movie sounds through the movies' loopback output; the sound kit's output stays closed
// all along.
class MovieSounds : public ::testing::Test {
protected:
    void SetUp() override { useLoopbackMovieSound(true); }
    void TearDown() override { useLoopbackMovieSound(false); }

    // Three 16 x 16 frames beside a tone of the given length (none for 0 frames).
    std::string clip(const std::string& name, int soundFrames, int channels = 1) {
        const std::string path = folder_.file(name);
        TestMovie movie;
        movie.frames = plainFrames(16, 16, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
        if (soundFrames > 0) movie.sound = sineTone(soundFrames, channels, rate, 441, 12000);
        EXPECT_TRUE(writeMovie(path, movie));
        return path;
    }

    ScratchFolder folder_;
};

// The next stereo frames of the movies' output, or nothing when it is not open.
std::vector<int16_t> listen(int frames) {
    // Two samples per frame, left then right. The buffer is emptied when rendering fails, so
    // empty() tells a closed output apart from silence.
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    if (!renderLoopbackMovieSound(samples.data(), frames)) samples.clear();
    return samples;
}

// Root mean square of the samples, or 0 for none. A sine of amplitude 12000 gives about 12000 /
// 1.414 = 8485, so the 3000 thresholds leave wide room.
double level(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t sample : samples) sum += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

TEST_F(MovieSounds, PlayFromTheOpeningToTheirEnd) {
    auto sound = MovieSound::play(clip("tone.nut", rate / 2));
    ASSERT_NE(sound, nullptr);
    const std::vector<int16_t> start = listen(4096);
    ASSERT_FALSE(start.empty());
    EXPECT_GT(level(start), 3000) << "a tone of amplitude 12000";
    // Drops rate / 2 frames. Together with the 4096 already read, this passes the tone's 22050
    // frames, so the next read lies after its end.
    listen(rate / 2);
    EXPECT_LT(level(listen(4096)), 10) << "half a second later the tone has ended";
    sound.reset();
    EXPECT_TRUE(listen(16).empty()) << "the output closes with the last sound";
}

TEST_F(MovieSounds, StereoSoundKeepsItsTwoSides) {
    auto sound = MovieSound::play(clip("stereo.nut", rate / 2, 2));
    ASSERT_NE(sound, nullptr);
    const std::vector<int16_t> heard = listen(4096);
    std::vector<int16_t> left, right;
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
        left.push_back(heard[i]);
        right.push_back(heard[i + 1]);
    }
    EXPECT_GT(level(left), 3000);
    EXPECT_GT(level(right), 3000);
}

TEST_F(MovieSounds, AMovieWithoutSoundHasNone) {
    EXPECT_EQ(MovieSound::play(clip("silent.nut", 0)), nullptr);
    EXPECT_TRUE(listen(16).empty()) << "no output was opened for it";
}

TEST_F(MovieSounds, EachMovieSoundsUntilItIsClosed) {
    auto first = MovieSound::play(clip("first.nut", rate));
    auto second = MovieSound::play(clip("second.nut", rate));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const double both = level(listen(4096));
    first.reset();
    const double one = level(listen(4096));
    EXPECT_GT(one, 3000) << "the second plays on";
    // Two equal tones in phase double the level of one, so asking for 1.5 times leaves room.
    EXPECT_GT(both, one * 1.5) << "two tones in phase add up";
    second.reset();
    EXPECT_TRUE(listen(16).empty());
}

} // namespace
