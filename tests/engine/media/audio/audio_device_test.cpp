#include "media/audio/gx_audio.h"
#include "media/audio/gx_channel.h"
#include "media/audio/gx_sound.h"
#include "platform/sound/sound_output.h"
#include "scratch_folder.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The output on a device that mixes by itself: OpenAL's null device here.
class SoundOnADevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openSoundOutput(44100, 16)) << "run with ALSOFT_DRIVERS=null";
    }
    void TearDown() override { closeSoundOutput(); }

    // A tenth of a second of a tone, in a file that `write` makes.
    std::string toneFile(const std::string& name,
                         bool (*write)(const std::string&, const TestSound&)) {
        const std::string file = folder_.file(name);
        EXPECT_TRUE(write(file, sineTone(4410, 1, 44100, 441, 12000)));
        return file;
    }

    // The sound ends while the test waits; the bound only keeps a device that never
    // mixes from hanging the test.
    static void expectToPlayToItsEnd(gxChannel* channel) {
        ASSERT_NE(channel, nullptr);
        EXPECT_TRUE(channel->isPlaying());
        for (int waited = 0; waited < 3000 && channel->isPlaying(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(channel->isPlaying());
    }

private:
    ScratchFolder folder_;
};

// The feeding thread runs on its own: a short stream is fed to its end.
TEST_F(SoundOnADevice, AStreamIsFedByItsThreadUntilItEnds) {
    gxAudio audio(nullptr);
    expectToPlayToItsEnd(audio.playMusic(toneFile("short.ogg", writeOgg)));
}

// The device mixes nothing until the program first plays: that first play, a sample here,
// must set it going.
TEST_F(SoundOnADevice, TheFirstSamplePlayedRunsToItsEnd) {
    gxAudio audio(nullptr);
    gxSound* sound = audio.loadSound(toneFile("short.wav", writeWav), false);
    ASSERT_NE(sound, nullptr);
    expectToPlayToItsEnd(sound->play());
}

} // namespace
