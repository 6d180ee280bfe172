/*
 * Checks that, when no sound output can open, the program's audio commands all run without effect:
 * gx_audio stays null, every load, play and query gives 0, and the name strings passed in are
 * released just the same.
 */
#include "command_calls.h"
#include "core/strings/runtime_string.h"
#include "media/audio/audio_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Run where the sound output cannot open (no usable device): the program runs silent.
TEST(WithoutSoundOutput, EveryCommandRunsWithoutEffectAndTheLoadsAndPlaysGiveZero) {
    // SDL's dummy video driver lets the program start without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::vector<std::string> events = runAsProgram([] {
        EXPECT_EQ(gx_audio, nullptr);
        const int strings = activeStringCount();
        EXPECT_EQ(call<int>("LoadSound", text("/no/such/sound.wav")), 0);
        EXPECT_EQ(call<int>("Load3DSound", text("/no/such/sound.wav")), 0);
        EXPECT_EQ(call<int>("PlayMusic", text("/no/such/music.mod")), 0);
        EXPECT_EQ(activeStringCount(), strings) << "the names are consumed";
        EXPECT_EQ(call<int>("PlayCDTrack", 1, 1), 0);
        EXPECT_EQ(call<int>("PlaySound", 0), 0);
        call("FreeSound", 0);
        call("LoopSound", 0);
        call("SoundVolume", 0, 1.0f);
        call("StopChannel", 0);
        EXPECT_EQ(call<int>("ChannelPlaying", 0), 0);
    });
    // The program must reach its normal end; no command may stop it.
    EXPECT_THAT(events, ::testing::Contains("info Program has ended"));
}

} // namespace
