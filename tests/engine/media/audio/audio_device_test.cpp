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

// On a device that mixes by itself (OpenAL's null device here), the feeding thread runs
// on its own: a short stream is fed to its end while the program waits.
TEST(SoundOnADevice, AStreamIsFedByItsThreadUntilItEnds) {
    ScratchFolder folder;
    const std::string file = folder.file("short.ogg");
    ASSERT_TRUE(writeOgg(file, sineTone(4410, 1, 44100, 441, 12000)));
    ASSERT_TRUE(openSoundOutput(44100, 16)) << "run with ALSOFT_DRIVERS=null";
    gxAudio audio(nullptr);
    gxChannel* channel = audio.playMusic(file);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->isPlaying());
    // A tenth of a second of sound; the bound only keeps a broken feeder from hanging.
    for (int waited = 0; waited < 3000 && channel->isPlaying(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(channel->isPlaying());
}

// The device mixes nothing until the program first plays: that first play, a sample here,
// must set it going, or the sample would never reach its end.
TEST(SoundOnADevice, TheFirstSamplePlayedRunsToItsEnd) {
    ScratchFolder folder;
    const std::string file = folder.file("short.wav");
    ASSERT_TRUE(writeWav(file, sineTone(4410, 1, 44100, 441, 12000)));
    ASSERT_TRUE(openSoundOutput(44100, 16)) << "run with ALSOFT_DRIVERS=null";
    {
        gxAudio audio(nullptr);
        gxSound* sound = audio.loadSound(file, false);
        ASSERT_NE(sound, nullptr);
        gxChannel* channel = sound->play();
        ASSERT_NE(channel, nullptr);
        EXPECT_TRUE(channel->isPlaying());
        for (int waited = 0; waited < 3000 && channel->isPlaying(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(channel->isPlaying());
    }
    closeSoundOutput();
}

} // namespace
