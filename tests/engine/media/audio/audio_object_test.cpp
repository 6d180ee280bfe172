/*
 * Exercises gxAudio over the loopback sound output, measuring the mixed frames that `listen`
 * returns with `levelsOf` and `silent`. The tests cover the ring of channel objects, sound
 * registration, 3D placement and rolloff, how music names pick streams, lists that must open
 * nothing, the CD channel, and that a one-voice output carries nothing from one play into the
 * next. Each fixture enables loopback before opening the output and creating the audio object, and
 * tears down in the reverse order.
 */
#include "loopback_listening.h"
#include "media/audio/gx_audio.h"
#include "media/audio/gx_channel.h"
#include "media/audio/gx_sound.h"
#include "platform/sound/sound_channels.h"
#include "platform/sound/sound_output.h"
#include "platform/sound/sound_sample.h"
#include "scratch_folder.h"
#include "sound_files.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An audio object over the loopback output, as the runtime makes it.
class AudioObject : public ::testing::Test {
protected:
    // Loopback has to be on before `openSoundOutput`, so the output opens on it; the second
    // argument is the voice count, which `OneVoice` sets to 1.
    void SetUp() override {
        useLoopbackSoundOutput(true);
        ASSERT_TRUE(openSoundOutput(44100, 1024));
        audio = std::make_unique<gxAudio>(nullptr);
    }

    // The audio object is destroyed while the loopback output it was made over is still selected.
    void TearDown() override {
        audio.reset();
        useLoopbackSoundOutput(false);
    }

    // A mono tone file of the length, written once under the name.
    std::string toneFile(const std::string& name, int frames, int channels = 1) {
        const std::string path = folder.file(name);
        EXPECT_TRUE(writeWav(path, sineTone(frames, channels, 44100, 441, 12000)));
        return path;
    }

    ScratchFolder folder;
    std::unique_ptr<gxAudio> audio;
};

// Zero vector used for the listener's position and velocity and for each sound's velocity.
constexpr float still[3] = {0, 0, 0};

// Each play is stopped at once, so its slot is free again for the next play. Plays 0 to 4095 must
// get 4096 distinct objects, and play 4096 wraps back to the object of play 0.
TEST_F(AudioObject, WhileNothingPlaysThePlaysTakeTheRingInOrderAndThe4097thReturnsTheFirst) {
    gxSound* sound = audio->loadSound(toneFile("click.wav", 64), false);
    ASSERT_NE(sound, nullptr);
    std::vector<gxChannel*> channels;
    for (int play = 0; play < 4097; ++play) {
        gxChannel* channel = sound->play();
        ASSERT_NE(channel, nullptr) << "play " << play;
        channel->stop();
        channels.push_back(channel);
    }
    EXPECT_EQ(std::set<gxChannel*>(channels.begin(), channels.end() - 1).size(), 4096u);
    EXPECT_EQ(channels.back(), channels.front());
}

// The looping sample keeps `kitChannel` playing, so every object bound to it stays busy. After
// 4096 allocations fill the ring, the next two must come from slots that were not there before.
TEST_F(AudioObject, TheRingDoublesWhenEverySlotPlays) {
    const std::unique_ptr<SoundSample> sample(SoundSample::load(toneFile("hum.wav", 441), false));
    ASSERT_NE(sample, nullptr);
    sample->setLooping(true);
    const int kitChannel = playSample(*sample);
    ASSERT_GE(kitChannel, 0);

    std::set<gxChannel*> ring;
    for (int slot = 0; slot < 4096; ++slot) ring.insert(audio->allocSoundChannel(kitChannel));
    ASSERT_EQ(ring.size(), 4096u) << "every slot holds an object bound to a playing channel";
    gxChannel* grown = audio->allocSoundChannel(kitChannel);
    EXPECT_EQ(ring.count(grown), 0u);
    EXPECT_TRUE(grown->isPlaying());
    EXPECT_EQ(ring.count(audio->allocSoundChannel(kitChannel)), 0u)
        << "the search goes on in the new half";
}

// A second free of the same pointer, and a free of null, must both pass without effect.
TEST_F(AudioObject, AFreedSoundIsNoLongerKnownAndUnknownSoundsAreIgnored) {
    gxSound* sound = audio->loadSound(toneFile("a.wav", 64), false);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(audio->verifySound(sound), sound);
    audio->freeSound(sound);
    EXPECT_EQ(audio->verifySound(sound), nullptr);
    audio->freeSound(sound);
    audio->freeSound(nullptr);
}

// Listener at the origin facing `forward` with y up; a 3D sound at `where`.
struct PlacedSound {
    const char* name;
    const char* what;
    float forward[3];
    float where[3];
    // Which side must be more than twice as loud as the other.
    bool louderOnTheLeft;
};

class PlacedSounds : public AudioObject, public ::testing::WithParamInterface<PlacedSound> {};

TEST_P(PlacedSounds, AreHeardOnTheirSideOfTheListener) {
    const PlacedSound& placed = GetParam();
    // The stereo file is loaded with the 3D flag set. The check then requires the expected side's
    // level to exceed twice the other side's over 4096 frames.
    gxSound* sound = audio->loadSound(toneFile("stereo.wav", 8192, 2), true);
    ASSERT_NE(sound, nullptr);
    const float up[3] = {0, 1, 0};
    gxAudio::set3dListener(still, still, placed.forward, up);
    ASSERT_NE(sound->play3d(placed.where, still), nullptr);
    const StereoLevels levels = levelsOf(listen(4096));
    if (placed.louderOnTheLeft)
        EXPECT_GT(levels.left, 2 * levels.right) << placed.what;
    else
        EXPECT_GT(levels.right, 2 * levels.left) << placed.what;
}

// The values fix a left-handed frame with y up. Facing +z puts -x on the left, and facing +x puts
// +z on the left.
INSTANTIATE_TEST_SUITE_P(
    LeftHandedScene, PlacedSounds,
    ::testing::Values(
        PlacedSound{"LeftFacingZ", "left, facing +z", {0, 0, 1}, {-5, 0, 0}, true},
        PlacedSound{"RightFacingZ", "right, facing +z", {0, 0, 1}, {5, 0, 0}, false},
        PlacedSound{"FacingBack", "facing -z, -x is on the right", {0, 0, -1}, {-5, 0, 0}, false},
        PlacedSound{"FacingX", "facing +x, +z is on the left", {1, 0, 0}, {0, 0, 5}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioObject, ThreeDSoundsFadeWithDistanceByTheRolloffFactor) {
    gxSound* sound = audio->loadSound(toneFile("buzz.wav", 44100), true);
    ASSERT_NE(sound, nullptr);
    const float forward[3] = {0, 0, 1}, up[3] = {0, 1, 0};
    gxAudio::set3dListener(still, still, forward, up);
    const float near[3] = {0, 0, 2}, far[3] = {0, 0, 20};
    // Each measurement stops its channel and settles, so one level does not leak into the next
    // play.
    auto levelAt = [&](const float* where) {
        gxChannel* channel = sound->play3d(where, still);
        const double level = levelsOf(listen(2048)).left;
        channel->stop();
        settle();
        return level;
    };

    // Only the first argument, the rolloff factor, changes between the two checks.
    gxAudio::set3dOptions(0, 1, 1);
    EXPECT_NEAR(levelAt(far) / levelAt(near), 1.0, 0.05) << "rolloff 0: no fading";
    gxAudio::set3dOptions(1, 1, 1);
    // 1 / (1 + (d - 1)): a half at 2, a twentieth at 20.
    EXPECT_NEAR(levelAt(far) / levelAt(near), 0.1, 0.02);
}

// The file holds 2000 frames, so two reads of 2048 frames take the play past its end before the
// same name is played again.
TEST_F(AudioObject, TheSameMusicNameRestartsItsChannelAndNamesDifferingInCaseAreApart) {
    const std::string file = toneFile("tone.wav", 2000);
    gxChannel* first = audio->playMusic(file);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(silent(listen(2048)));
    listen(2048);
    EXPECT_FALSE(first->isPlaying()) << "played to its end";

    EXPECT_EQ(audio->playMusic(file), first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(silent(listen(2048)));

    // The file on disk is `tone.wav`. A name differing only in case still finds it, but it gets a
    // channel of its own.
    gxChannel* other = audio->playMusic(folder.file("TONE.wav"));
    ASSERT_NE(other, nullptr) << "the file is found whatever the case of its name";
    EXPECT_NE(other, first);
}

// Only `tune.WAV` exists on disk. The upper-case name is refused, while the lower-case name is
// matched to that file without regard to case and streamed.
TEST_F(AudioObject, OnlyExactLowerCaseExtensionsMakeStreams) {
    toneFile("tune.WAV", 2000);
    EXPECT_EQ(audio->playMusic(folder.file("tune.WAV")), nullptr)
        << "taken for a song, which it is not";
    EXPECT_NE(audio->playMusic(folder.file("tune.wav")), nullptr)
        << "found case-blind as tune.WAV, played as a stream";
}

// A listening socket on the loopback address that tells whether anyone connected.
class LoopbackListener {
public:
    // The zeroed address has port 0, so bind takes a free port, which `getsockname` then reads
    // back.
    LoopbackListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(socket_, 4) != 0 ||
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("cannot listen on the loopback address");
        port_ = ntohs(address.sin_port);
        // Non-blocking, so `accept` in `connected` returns at once instead of waiting for a peer.
        fcntl(socket_, F_SETFL, O_NONBLOCK);
    }
    ~LoopbackListener() { close(socket_); }
    int port() const { return port_; }
    // Accepts and closes at most one pending connection, returning false when none is queued. A
    // connection seen once is gone for later calls.
    bool connected() {
        const int peer = accept(socket_, nullptr, nullptr);
        if (peer >= 0) close(peer);
        return peer >= 0;
    }

private:
    int socket_;
    int port_ = 0;
};

// The single playlist entry points at the listener's own port. Any fetch that reached it before
// `playMusic` returned would show up as a pending connection.
TEST_F(AudioObject, APlaylistInAFileReachesNoNetwork) {
    LoopbackListener listener;
    // A stream by its name, a playlist by its extension.
    const std::string file = folder.file("list.wav.m3u8");
    std::ofstream(file) << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nhttp://127.0.0.1:"
                        << listener.port() << "/part.wav\n#EXT-X-ENDLIST\n";
    EXPECT_EQ(audio->playMusic(file), nullptr);
    EXPECT_FALSE(listener.connected());
}

TEST_F(AudioObject, AListInAFileOpensNoOtherFile) {
    // The named part is a sound that plays on its own; a list naming it must not play it.
    ASSERT_TRUE(writeWav(folder.file("part.wav"), sineTone(4410, 1, 44100, 440, 8000)));
    // This proves the part plays by itself, so the null result for the list comes from the list
    // and not from its part.
    ASSERT_NE(audio->playMusic(folder.file("part.wav")), nullptr);
    const std::string list = folder.file("list.wav.ffconcat");
    std::ofstream(list) << "ffconcat version 1.0\nfile '" << folder.file("part.wav") << "'\n";
    EXPECT_EQ(audio->playMusic(list), nullptr);
}

// The same object comes back whatever the track arguments are, and `stop` leaves it playing.
TEST_F(AudioObject, TheCDChannelIsOneObjectThatAlwaysPlays) {
    gxChannel* cd = audio->playCDTrack(1, 1);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(audio->playCDTrack(2, 2), cd);
    EXPECT_EQ(audio->playCDTrack(3, 7), cd);
    cd->stop();
    EXPECT_TRUE(cd->isPlaying());
}

// An output of one voice: every play reuses it, so whatever one play changed on it must
// not reach the next.
class OneVoice : public AudioObject {
protected:
    // This replaces the base `SetUp` entirely, so it repeats the loopback step and changes only
    // the voice count. `TearDown` is inherited.
    void SetUp() override {
        useLoopbackSoundOutput(true);
        ASSERT_TRUE(openSoundOutput(44100, 1));
        audio = std::make_unique<gxAudio>(nullptr);
    }
};

// Sign changes of the left side: twice the tone's cycles in the frames.
int leftCrossings(const std::vector<int16_t>& frames) {
    // Frames are interleaved left and right, so stepping by 2 compares consecutive left samples.
    // For left values 100, -50, 20 the count is 2.
    int crossings = 0;
    for (size_t i = 2; i < frames.size(); i += 2)
        if ((frames[i - 2] < 0) != (frames[i] < 0)) ++crossings;
    return crossings;
}

// `change` is applied to the channel right after its play starts.
struct ChannelChange {
    const char* name;
    void (*change)(gxChannel*);
};

class ChangedPlays : public OneVoice, public ::testing::WithParamInterface<ChannelChange> {};

// The sound is played plain, then with the change, then plain again. The third play must match the
// first within 5% on each side's level, which catches volume and pan, and within 2 left crossings,
// which catches pitch.
TEST_P(ChangedPlays, LeaveTheNextPlayWithItsSoundsOwnSettings) {
    gxSound* sound = audio->loadSound(toneFile("tone.wav", 44100), false);
    ASSERT_NE(sound, nullptr);
    auto playAndHear = [&](void (*change)(gxChannel*)) {
        gxChannel* channel = sound->play();
        if (change) change(channel);
        // Settling lets the change reach the voice before listening starts.
        settle();
        const std::vector<int16_t> heard = listen(4096);
        channel->stop();
        settle();
        return heard;
    };
    const std::vector<int16_t> plain = playAndHear(nullptr);
    playAndHear(GetParam().change);
    const std::vector<int16_t> next = playAndHear(nullptr);

    const StereoLevels before = levelsOf(plain), after = levelsOf(next);
    EXPECT_NEAR(after.left, before.left, 0.05 * before.left);
    EXPECT_NEAR(after.right, before.right, 0.05 * before.right);
    EXPECT_NEAR(leftCrossings(next), leftCrossings(plain), 2);
}

INSTANTIATE_TEST_SUITE_P(
    OneVoice, ChangedPlays,
    ::testing::Values(ChannelChange{"Silenced", [](gxChannel* c) { c->setVolume(0); }},
                      ChannelChange{"PannedLeft", [](gxChannel* c) { c->setPan(-1); }},
                      ChannelChange{"AtHalfPitch", [](gxChannel* c) { c->setPitch(22050); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OneVoice, AOneShotAfterALoopPlaysItsOwnSoundOnce) {
    gxSound* loop = audio->loadSound(toneFile("loop.wav", 8192), false);
    gxSound* shot = audio->loadSound(toneFile("shot.wav", 2048), false);
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(shot, nullptr);
    // The loop is set and played on the only voice, then stopped at once, so the one-shot reuses
    // that voice.
    loop->setLoop(true);
    loop->play()->stop();
    settle();

    gxChannel* channel = shot->play();
    EXPECT_FALSE(silent(listen(2048)));
    // The shot's 2048 frames end within these two reads. The next 4096 frames must then be silent,
    // with neither the loop's data nor its looping left on the voice.
    listen(2048);
    EXPECT_TRUE(silent(listen(4096))) << "neither the loop's sound nor its looping";
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(OneVoice, ASampleAfterAStreamPlaysItsOwnSound) {
    gxSound* sound = audio->loadSound(toneFile("after.wav", 44100), false);
    ASSERT_NE(sound, nullptr);
    sound->play()->stop();
    // The stream runs on the single voice between two plays of the same sample. The second sample
    // play must then still sound.
    gxChannel* stream = audio->playMusic(toneFile("between.wav", 2000));
    ASSERT_NE(stream, nullptr);
    listen(4096);
    ASSERT_FALSE(stream->isPlaying()) << "the stream has played to its end";

    ASSERT_NE(sound->play(), nullptr);
    EXPECT_FALSE(silent(listen(2048)));
}

} // namespace
