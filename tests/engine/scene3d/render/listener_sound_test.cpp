// The listener entity moves the sound kit's listener, and objects emit sounds that are
// heard from it: through OpenAL's loopback output.

#include "loopback_listening.h"
#include "media/audio/audio_module.h"
#include "media/audio/gx_audio.h"
#include "media/audio/gx_channel.h"
#include "media/audio/gx_sound.h"
#include "platform/sound/sound_output.h"
#include "scene3d/entities/pivot.h"
#include "scene3d/render/listener.h"
#include "scene3d/render/sound_emitter.h"
#include "scratch_folder.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ListenerSound : public ::testing::Test {
protected:
    void SetUp() override {
        useLoopbackSoundOutput(true);
        ASSERT_TRUE(openSoundOutput(44100, 1024));
        audio = std::make_unique<gxAudio>(nullptr);
        gx_audio = audio.get();
        sound = audio->loadSound(folder.file("tone.wav"), true);
    }
    void TearDown() override {
        gx_audio = nullptr;
        audio.reset();
        useLoopbackSoundOutput(false);
    }
    ScratchFolder folder;
    bool written = writeWav(folder.file("tone.wav"), sineTone(8192, 1, 44100, 441, 12000));
    std::unique_ptr<gxAudio> audio;
    gxSound* sound = nullptr;
};

// Which side a sound from the emitter is heard on, louder by half again.
enum Side { left, right, neither };

Side sideOf(const StereoLevels& levels) {
    if (levels.left > 1.5 * levels.right) return left;
    if (levels.right > 1.5 * levels.left) return right;
    return neither;
}

TEST_F(ListenerSound, TheListenerTurnsWhatIsHeardAndGoesBackToTheOriginWhenFreed) {
    ASSERT_TRUE(written);
    ASSERT_NE(sound, nullptr);
    Pivot emitter;
    emitter.setLocalPosition({5, 0, 0});
    SoundEmitter emitted(sound);

    Listener* listener = new Listener(1, 1, 1);
    gxChannel* channel = SoundEmitter::channelOf(emitter.emitSound(&emitted));
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(sideOf(levelsOf(listen(4096))), right) << "facing +z, +x is on the right";
    channel->stop();

    // Turned to face -z (the engine's world is left-handed), +x is on the left; the
    // listener takes its world Transform at the update after the frame.
    listener->setLocalRotation(Quat(0, 0, 1, 0));
    listener->update();
    channel = SoundEmitter::channelOf(emitter.emitSound(&emitted));
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(sideOf(levelsOf(listen(4096))), left) << "facing -z";
    channel->stop();

    delete listener;
    channel = SoundEmitter::channelOf(emitter.emitSound(&emitted));
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(sideOf(levelsOf(listen(4096))), right) << "back at the origin facing +z";
    channel->stop();
}

} // namespace
