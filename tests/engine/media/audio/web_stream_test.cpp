#include "command_calls.h"
#include "loopback_listening.h"
#include "platform/sound/sound_output.h"
#include "scratch_folder.h"
#include "sound_files.h"
#include "web_sound_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

namespace {

// The output that the program's sound goes to: the loopback output, which mixes (and
// feeds its streams and songs) only as the test listens, or OpenAL's null device, which
// mixes in real time for nobody.
enum class Output { Loopback, Device };

const char* nameOf(Output output) { return output == Output::Loopback ? "Loopback" : "Device"; }
void PrintTo(Output output, std::ostream* out) { *out << nameOf(output); }

class WebStreams : public ::testing::TestWithParam<Output> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        useLoopbackSoundOutput(GetParam() == Output::Loopback);
    }
    void TearDown() override { useLoopbackSoundOutput(false); }

    static int playMusic(const std::string& name) { return call<int>("PlayMusic", text(name)); }
    static bool playing(int channel) { return call<int>("ChannelPlaying", channel) != 0; }

    // Lets the channel play until it ends; gives how many parts of the mix were loud.
    // On the loopback output the test listens to the mix meanwhile; a silent part, and
    // on the device every turn, waits a little for a stream's thread, which reads apart
    // from the mixing. The bound only keeps a test that hangs from hanging for ever.
    static int playToItsEnd(int channel) {
        int loudParts = 0;
        for (int turn = 0; turn < 12000 && playing(channel); ++turn) {
            if (GetParam() == Output::Loopback && !silent(listen(4096))) {
                ++loudParts;
                continue;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(playing(channel)) << "it ends";
        return loudParts;
    }

    static bool heardThrough(int loudParts, double seconds) {
        return GetParam() == Output::Device ||
               loudParts >= static_cast<int>(seconds * 44100 / 4096);
    }

    ScratchFolder folder;
};

// A web stream plays to its end, and PlayMusic of its address again plays it again on
// its channel, read anew from the server.
TEST_P(WebStreams, PlayToTheirEndAndAgainUnderTheirName) {
    WebSoundServer server(sineTone(44100, 1, 44100, 441, 12000), WebSoundServer::Ending::Whole);
    runAsProgram([&] {
        const int channel = playMusic(server.address());
        ASSERT_NE(channel, 0);
        EXPECT_TRUE(heardThrough(playToItsEnd(channel), 1.0));
        EXPECT_EQ(playMusic(server.address()), channel);
        EXPECT_TRUE(heardThrough(playToItsEnd(channel), 1.0)) << "played again";
        EXPECT_EQ(server.served(), 2);
    });
}

// A web stream whose server sends three seconds of a tone (enough for the stream to
// open) and then nothing, its connection open: while it stalls, a song that plays beside
// it plays on to its end, and PlayMusic of another song returns and plays it. Each is
// checked while the server still holds the stall.
TEST_P(WebStreams, ThatStallLeaveOtherSongsPlayingAndPlayMusicFree) {
    WebSoundServer server(sineTone(3 * 44100, 1, 44100, 441, 12000),
                          WebSoundServer::Ending::Stalling);
    const std::string first = folder.file("first.mid"), second = folder.file("second.mid");
    // An organ's note that lasts well beyond the stream's three seconds, and a shorter one.
    ASSERT_TRUE(writeMidiNote(first, 19, 5.0, 5.0));
    ASSERT_TRUE(writeMidiNote(second, 19, 2.0, 2.0));
    runAsProgram([&] {
        const int stream = playMusic(server.address());
        ASSERT_NE(stream, 0);
        const int song = playMusic(first);
        ASSERT_NE(song, 0);
        const int loudParts = playToItsEnd(song);
        ASSERT_TRUE(server.stalling()) << "the song played to its end only once the stall was over";
        EXPECT_TRUE(heardThrough(loudParts, 5.0)) << "the song is heard through its note";

        const int next = playMusic(second);
        ASSERT_TRUE(server.stalling()) << "PlayMusic returned only once the stall was over";
        ASSERT_NE(next, 0);
        EXPECT_TRUE(heardThrough(playToItsEnd(next), 2.0));
        EXPECT_TRUE(server.stalling()) << "the next song played only once the stall was over";
        EXPECT_TRUE(playing(stream)) << "the stalled stream waits for more";
    });
}

INSTANTIATE_TEST_SUITE_P(Outputs, WebStreams, ::testing::Values(Output::Loopback, Output::Device),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

} // namespace
