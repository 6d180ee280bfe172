#include "byte_writer.h"
#include "command_calls.h"
#include "damaged_files.h"
#include "image_files.h"
#include "loopback_listening.h"
#include "media/audio/audio_module.h"
#include "platform/sound/midi_synth.h"
#include "platform/sound/shared_soundfont.h"
#include "platform/sound/sound_output.h"
#include "registered_signatures.h"
#include "scratch_folder.h"
#include "sound_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

namespace {

// Runs programs whose sound goes to the loopback output.
class SoundCommands : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        useLoopbackSoundOutput(true);
    }
    void TearDown() override { useLoopbackSoundOutput(false); }

    std::vector<std::string> run(const std::function<void()>& body, bool withDebugger = true) {
        return runAsProgram(body, withDebugger);
    }

    std::string tone(const std::string& name, int frames, int channels = 1) {
        const std::string path = folder.file(name);
        EXPECT_TRUE(writeWav(path, sineTone(frames, channels, 44100, 441, 12000)));
        return path;
    }

    static int load(const std::string& path) { return call<int>("LoadSound", text(path)); }
    static int playMusic(const std::string& path) { return call<int>("PlayMusic", text(path)); }
    static bool playing(int channel) { return call<int>("ChannelPlaying", channel) != 0; }

    // A song played from its start and stopped after `parts` parts of `part` frames: the
    // level of each part, both sides' root-mean-square.
    static std::vector<double> partLevelsOf(const std::string& song, int part, int parts) {
        std::vector<double> levels;
        const int channel = playMusic(song);
        EXPECT_NE(channel, 0) << song;
        for (int k = 0; k < parts; ++k) {
            const StereoLevels level = levelsOf(listen(part));
            levels.push_back(level.left + level.right);
        }
        call("StopChannel", channel);
        settle();
        return levels;
    }

    ScratchFolder folder;
};

TEST(SoundRegistrations, AreTheSoundCommandsInTheirOrder) {
    const std::vector<std::string> expected = {
        "%LoadSound$filename",
        "FreeSound%sound",
        "LoopSound%sound",
        "SoundPitch%sound%pitch",
        "SoundVolume%sound#volume",
        "SoundPan%sound#pan",
        "%PlaySound%sound",
        "%PlayMusic$midifile",
        "%PlayCDTrack%track%mode=1",
        "StopChannel%channel",
        "PauseChannel%channel",
        "ResumeChannel%channel",
        "ChannelPitch%channel%pitch",
        "ChannelVolume%channel#volume",
        "ChannelPan%channel#pan",
        "%ChannelPlaying%channel",
        "%Load3DSound$filename",
    };
    EXPECT_THAT(signaturesOf(audio_register), ElementsAreArray(expected));
}

TEST_F(SoundCommands, ZeroHandlesDoNothingEvenWithADebugger) {
    const std::vector<std::string> events = run([] {
        EXPECT_EQ(call<int>("PlaySound", 0), 0);
        call("FreeSound", 0);
        call("LoopSound", 0);
        call("SoundPitch", 0, 22050);
        call("SoundVolume", 0, 0.5f);
        call("SoundPan", 0, -1.0f);
        call("StopChannel", 0);
        call("PauseChannel", 0);
        call("ResumeChannel", 0);
        call("ChannelPitch", 0, 22050);
        call("ChannelVolume", 0, 0.5f);
        call("ChannelPan", 0, 1.0f);
        EXPECT_EQ(call<int>("ChannelPlaying", 0), 0);
    });
    EXPECT_THAT(events, Contains("info Program has ended"));
}

TEST_F(SoundCommands, AFreedSoundDoesNotExistForADebugger) {
    const std::string file = tone("beep.wav", 441);
    const std::vector<std::string> events = run([&] {
        const int sound = load(file);
        ASSERT_NE(sound, 0);
        call("FreeSound", sound);
        call("SoundVolume", sound, 0.5f);
    });
    EXPECT_THAT(events, Contains("error Sound does not exist"));
    EXPECT_THAT(events, Not(Contains("info Program has ended")));
}

TEST_F(SoundCommands, AChannelPlaysUntilItsShortSoundEnds) {
    const std::string file = tone("beep.wav", 1000);
    run([&] {
        const int channel = call<int>("PlaySound", load(file));
        ASSERT_NE(channel, 0);
        EXPECT_TRUE(playing(channel));
        EXPECT_FALSE(silent(listen(900)));
        listen(1000);
        EXPECT_FALSE(playing(channel));
        EXPECT_TRUE(silent(listen(256)));
    });
}

TEST_F(SoundCommands, ALoopedSoundGoesOnPastItsEnd) {
    const std::string file = tone("beep.wav", 1000);
    run([&] {
        const int sound = load(file);
        call("LoopSound", sound);
        const int channel = call<int>("PlaySound", sound);
        listen(5000);
        EXPECT_TRUE(playing(channel));
        EXPECT_FALSE(silent(listen(512)));
    });
}

// SoundPan for later plays: where the energy of a mono or stereo sound goes.
struct PanCase {
    const char* name;
    int channels;
    float pan;
    double rightShare; // the right side's part of both sides' levels, within a tenth
};

class SoundPans : public SoundCommands, public ::testing::WithParamInterface<PanCase> {};

TEST_P(SoundPans, PutTheEnergyOnTheirSide) {
    const std::string file = tone("beep.wav", 8192, GetParam().channels);
    run([&] {
        const int sound = load(file);
        call("SoundPan", sound, GetParam().pan);
        call<int>("PlaySound", sound);
        const StereoLevels levels = levelsOf(listen(4096));
        ASSERT_GT(levels.left + levels.right, 1000);
        const double share = levels.right / (levels.left + levels.right);
        EXPECT_NEAR(share, GetParam().rightShare, 0.1) << "pan " << GetParam().pan;
    });
}

INSTANTIATE_TEST_SUITE_P(
    OfSounds, SoundPans,
    ::testing::Values(PanCase{"MonoLeft", 1, -1, 0}, PanCase{"MonoMiddle", 1, 0, 0.5},
                      PanCase{"MonoRight", 1, 1, 1}, PanCase{"StereoLeft", 2, -1, 0},
                      PanCase{"StereoMiddle", 2, 0, 0.5}, PanCase{"StereoRight", 2, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundCommands, ANewSoundPlaysAtItsOwnRateFullVolumeInTheMiddle) {
    const std::string file = tone("beep.wav", 4410);
    run([&] {
        const int sound = load(file);
        const int channel = call<int>("PlaySound", sound);
        const StereoLevels levels = levelsOf(listen(2400));
        EXPECT_NEAR(levels.left, levels.right, levels.left * 0.02) << "in the middle";
        call("StopChannel", channel);

        call("SoundPan", sound, 1.0f);
        const int panned = call<int>("PlaySound", sound);
        const StereoLevels right = levelsOf(listen(2400));
        // A full-volume sine of amplitude 12000 has a level of 12000 / sqrt(2).
        EXPECT_NEAR(right.right, 12000 / std::sqrt(2.0), 300) << "full volume";
        EXPECT_TRUE(playing(panned));
        listen(2400);
        EXPECT_FALSE(playing(panned)) << "4410 frames at 44100 Hz end within 4800";
    });
}

TEST_F(SoundCommands, SoundPitchSetsTheRateOfLaterPlays) {
    const std::string file = tone("beep.wav", 4410);
    run([&] {
        const int sound = load(file);
        call("SoundPitch", sound, 88200);
        const int channel = call<int>("PlaySound", sound);
        listen(2400);
        EXPECT_FALSE(playing(channel)) << "played twice as fast, it lasts 2205 frames";
    });
}

TEST_F(SoundCommands, SoundVolumeLeavesThePlayingChannelAndChangesTheNextPlay) {
    const std::string file = tone("beep.wav", 8192);
    run([&] {
        const int sound = load(file);
        call("LoopSound", sound);
        const int first = call<int>("PlaySound", sound);
        const double full = levelsOf(listen(2048)).left;
        call("SoundVolume", sound, 0.25f);
        EXPECT_NEAR(levelsOf(listen(2048)).left, full, full * 0.02);
        call("StopChannel", first);
        settle();
        call<int>("PlaySound", sound);
        EXPECT_NEAR(levelsOf(listen(2048)).left, full * 63 / 255, full * 0.02)
            << "0.25 x 255 = 63.75, truncated";
    });
}

TEST_F(SoundCommands, APausedChannelIsSilentStillPlaysAndResumesWhereItWas) {
    const std::string file = tone("beep.wav", 8192);
    run([&] {
        const int channel = call<int>("PlaySound", load(file));
        listen(1024);
        call("PauseChannel", channel);
        settle();
        EXPECT_TRUE(silent(listen(1024)));
        EXPECT_TRUE(playing(channel));
        call("ResumeChannel", channel);
        call("ResumeChannel", channel); // a playing channel goes on as it was
        EXPECT_FALSE(silent(listen(7168 - 512)));
        EXPECT_TRUE(playing(channel));
        listen(1024);
        EXPECT_FALSE(playing(channel)) << "8192 frames played in all, not 8192 after a resume";
    });
}

TEST_F(SoundCommands, ChannelPanVolumePitchAndStopChangeThePlayingChannel) {
    const std::string file = tone("beep.wav", 8192);
    run([&] {
        const int sound = load(file);
        const int channel = call<int>("PlaySound", sound);
        call("ChannelPan", channel, -1.0f);
        const StereoLevels levels = levelsOf(listen(1024));
        EXPECT_GT(levels.left, 1000);
        EXPECT_LT(levels.right, 10);

        call("ChannelVolume", channel, 0.0f);
        settle();
        EXPECT_TRUE(silent(listen(1024)));
        call("ChannelVolume", channel, 1.0f);
        call("ChannelPitch", channel, 88200);
        listen(2560);
        EXPECT_FALSE(playing(channel)) << "its last 4096 frames went twice as fast";

        call("LoopSound", sound);
        const int looped = call<int>("PlaySound", sound);
        listen(1024);
        call("StopChannel", looped);
        EXPECT_FALSE(playing(looped));
        settle();
        EXPECT_TRUE(silent(listen(1024)));
    });
}

// Sounds in other containers and sample formats than 16-bit PCM WAV: each plays at the
// level of its 16-bit twin, within the rounding of the format.
struct SampleFormat {
    std::string name;
    int format; // libsndfile's major format and sub-type
    double tolerance = 0.02;
};

class SampleFormats : public SoundCommands, public ::testing::WithParamInterface<SampleFormat> {
protected:
    // The level of the sound's first tenth of a second, played alone.
    static double playedLevel(const std::string& path) {
        const int sound = load(path);
        EXPECT_NE(sound, 0) << path;
        call<int>("PlaySound", sound);
        const double level = levelsOf(listen(4410)).left;
        call("FreeSound", sound);
        settle();
        return level;
    }
};

TEST_P(SampleFormats, PlayAtTheLevelOfTheir16BitTwin) {
    const TestSound sound = sineTone(8820, 1, 44100, 441, 12000);
    const std::string twin = folder.file("twin.wav");
    const std::string file = folder.file("sound");
    ASSERT_TRUE(writeWav(twin, sound));
    ASSERT_TRUE(writeSoundFile(file, sound, GetParam().format));
    run([&] {
        const double expected = playedLevel(twin);
        ASSERT_GT(expected, 1000);
        EXPECT_NEAR(playedLevel(file), expected, expected * GetParam().tolerance);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Chosen, SampleFormats,
    ::testing::Values(SampleFormat{"WavFloat", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                      SampleFormat{"WavDouble", SF_FORMAT_WAV | SF_FORMAT_DOUBLE},
                      SampleFormat{"AiffFloat", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
                      SampleFormat{"AiffDouble", SF_FORMAT_AIFF | SF_FORMAT_DOUBLE},
                      SampleFormat{"Wav8Bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
                      SampleFormat{"Wav24Bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
                      SampleFormat{"Aiff32Bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_32}),
    [](const auto& info) { return info.param.name; });

// Every container that libsndfile writes, in 16-bit PCM where it takes it and otherwise in
// its first sample format (MPEG audio in layer III, the one layer it encodes), but
// headerless files (which no reader recognises) and Sound Designer II (whose header is in
// a resource fork beside the file).
std::vector<SampleFormat> everyContainer() {
    int majors = 0, subtypes = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &majors, sizeof majors);
    sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE_COUNT, &subtypes, sizeof subtypes);
    std::vector<SampleFormat> formats;
    for (int m = 0; m < majors; ++m) {
        SF_FORMAT_INFO major{m, nullptr, nullptr};
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &major, sizeof major);
        if (major.format == SF_FORMAT_RAW || major.format == SF_FORMAT_SD2) continue;
        SF_INFO info{};
        info.channels = 1;
        info.samplerate = 44100;
        const auto takes = [&](int subtype) {
            info.format = major.format | subtype;
            return sf_format_check(&info) != 0;
        };
        const int first =
            major.format == SF_FORMAT_MPEG ? SF_FORMAT_MPEG_LAYER_III : SF_FORMAT_PCM_16;
        for (int s = 0; !takes(first) && s < subtypes; ++s) {
            SF_FORMAT_INFO subtype{s, nullptr, nullptr};
            sf_command(nullptr, SFC_GET_FORMAT_SUBTYPE, &subtype, sizeof subtype);
            if (takes(subtype.format)) break;
        }
        std::string name;
        for (const char* c = major.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        formats.push_back({name, info.format, 0.05});
    }
    return formats;
}

INSTANTIATE_TEST_SUITE_P(EveryContainer, SampleFormats, ::testing::ValuesIn(everyContainer()),
                         [](const auto& info) { return info.param.name; });

// PlayMusic of the generated files: each plays through the output and then ends.
struct MusicFile {
    const char* name;
    bool (*write)(const std::string& path);
};

bool writeToneWav(const std::string& path) {
    return writeWav(path, sineTone(6000, 2, 22050, 441, 12000));
}
bool writeToneOgg(const std::string& path) {
    return writeOgg(path, sineTone(6000, 1, 44100, 441, 12000));
}

class MusicFiles : public SoundCommands, public ::testing::WithParamInterface<MusicFile> {};

TEST_P(MusicFiles, PlayThroughTheOutputAndRestartUnderTheirName) {
    const std::string file = folder.file(GetParam().name);
    ASSERT_TRUE(GetParam().write(file));
    run([&] {
        const int channel = playMusic(file);
        ASSERT_NE(channel, 0);
        EXPECT_FALSE(silent(listen(4096)));
        for (int part = 0; part < 50 && playing(channel); ++part) listen(4096);
        EXPECT_FALSE(playing(channel)) << "it ends";
        settle();
        EXPECT_TRUE(silent(listen(1024)));

        EXPECT_EQ(playMusic(file), channel);
        EXPECT_TRUE(playing(channel));
        EXPECT_FALSE(silent(listen(4096)));
    });
}

INSTANTIATE_TEST_SUITE_P(Generated, MusicFiles,
                         ::testing::Values(MusicFile{"stream.wav", writeToneWav},
                                           MusicFile{"stream.ogg", writeToneOgg},
                                           MusicFile{"song.mod", writeShortMod},
                                           MusicFile{"song.mid", writeShortMidi}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             name[name.find('.')] = '_';
                             return name;
                         });

// MIDI songs end when their last event has played and their notes have sounded out, so
// that a program that waits for the end starts its next song on time.
struct MidiSong {
    const char* name;
    int program;        // General MIDI instrument
    double noteSeconds; // middle C from the start
    double endSeconds;  // the track's end, its last event
};

class MidiSongs : public SoundCommands, public ::testing::WithParamInterface<MidiSong> {};

TEST_P(MidiSongs, EndWithinHalfASecondOfTheirLastEvent) {
    const MidiSong song = GetParam();
    const std::string file = folder.file("song.mid");
    ASSERT_TRUE(writeMidiNote(file, song.program, song.noteSeconds, song.endSeconds));
    // Within the half second, the queue's last part (4096 frames) and one listening part.
    constexpr int part = 1024;
    const int latest = static_cast<int>((song.endSeconds + 0.5) * 44100) + 4096 + part;
    const int waitedFor = latest + 10 * 44100;
    run([&] {
        const int channel = playMusic(file);
        ASSERT_NE(channel, 0);
        int heard = 0, lastLoud = 0;
        for (; playing(channel) && heard < waitedFor; heard += part)
            if (!silent(listen(part))) lastLoud = heard + part;
        EXPECT_GE(lastLoud, static_cast<int>(song.noteSeconds * 44100) - part) << "the note plays";
        EXPECT_GE(heard, static_cast<int>(song.endSeconds * 44100)) << "the song plays to its end";
        EXPECT_LE(heard, latest) << "ended after " << heard / 44100.0 << " s";
    });
}

INSTANTIATE_TEST_SUITE_P(Generated, MidiSongs,
                         ::testing::Values(MidiSong{"OrganEndingWithItsNote", 19, 1.5, 1.5},
                                           MidiSong{"StringsReleasingLong", 48, 3.5, 3.5},
                                           MidiSong{"PianoThenARest", 0, 0.5, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundCommands, PausedMusicIsSilentAndStillPlays) {
    const std::string file = folder.file("song.mod");
    ASSERT_TRUE(writeShortMod(file));
    run([&] {
        const int channel = playMusic(file);
        call("PauseChannel", channel);
        settle();
        EXPECT_TRUE(silent(listen(8192)));
        EXPECT_TRUE(playing(channel));
        call("ResumeChannel", channel);
        EXPECT_FALSE(silent(listen(2048)));
    });
}

// Songs under names of their own, each played and left in turn: stopped, or played to
// its end. The soundfont is read once for them all, and a song that does not play keeps
// no synthesiser: one is kept for the next song, whichever it is. A song left plays
// again under its name, on its channel.
struct LeftSongs {
    const char* name;
    bool stopped; // else played to its end
};

class MidiSongsInTurn : public SoundCommands, public ::testing::WithParamInterface<LeftSongs> {};

TEST_P(MidiSongsInTurn, ReadTheSoundfontOnceAndKeepNoSynthesiserOnceLeft) {
    constexpr int songs = 16;
    std::vector<std::string> files;
    for (int song = 0; song < songs; ++song) {
        files.push_back(folder.file("song" + std::to_string(song) + ".mid"));
        ASSERT_TRUE(writeShortMidi(files.back()));
    }
    run([&] {
        std::vector<int> channels;
        for (int song = 0; song < songs; ++song) {
            channels.push_back(playMusic(files[song]));
            ASSERT_NE(channels.back(), 0) << "song " << song;
            EXPECT_FALSE(silent(listen(4096))) << "song " << song;
            if (GetParam().stopped) call("StopChannel", channels.back());
            for (int part = 0; part < 50 && playing(channels.back()); ++part) listen(4096);
            ASSERT_FALSE(playing(channels.back())) << "song " << song;
            settle();
            EXPECT_EQ(MidiSynth::count(), 1) << "after song " << song;
        }
        EXPECT_EQ(soundfontReads(), 1);
        for (int song = 0; song < songs; song += 5) {
            EXPECT_EQ(playMusic(files[song]), channels[song]) << "song " << song;
            EXPECT_FALSE(silent(listen(4096))) << "song " << song << " again";
            call("StopChannel", channels[song]);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Generated, MidiSongsInTurn,
                         ::testing::Values(LeftSongs{"Stopped", true},
                                           LeftSongs{"PlayedToTheirEnd", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A song started straight after StopChannel of another, with no sound mixed between,
// plays on the synthesiser that the stopped song let go of: none is made for it.
TEST_F(SoundCommands, ASongStartedRightAfterAStopTakesTheStoppedSongsSynthesiser) {
    const std::string first = folder.file("first.mid"), next = folder.file("next.mid");
    ASSERT_TRUE(writeMidiNote(first, 0, 2.0, 2.0));
    ASSERT_TRUE(writeMidiNote(next, 0, 2.0, 2.0));
    run([&] {
        const int stopped = playMusic(first);
        ASSERT_NE(stopped, 0);
        EXPECT_FALSE(silent(listen(4096)));
        call("StopChannel", stopped);
        const int started = playMusic(next);
        ASSERT_NE(started, 0);
        EXPECT_EQ(MidiSynth::count(), 1);
        EXPECT_FALSE(silent(listen(4096)));
    });
}

// A song sounds as it did first after other songs have played, though it may play on
// the synthesiser that they played on: strings, whose chorus swells over seconds, heard
// part by part.
TEST_F(SoundCommands, AMidiSongSoundsTheSameAfterOtherSongs) {
    const std::string first = folder.file("first.mid"), later = folder.file("later.mid");
    const std::string between = folder.file("between.mid");
    ASSERT_TRUE(writeMidiNote(first, 48, 2.0, 2.0));
    ASSERT_TRUE(writeMidiNote(later, 48, 2.0, 2.0));
    ASSERT_TRUE(writeMidiNote(between, 19, 1.0, 1.0));
    constexpr int part = 4096, parts = 20;
    run([&] {
        const std::vector<double> alone = partLevelsOf(first, part, parts);
        partLevelsOf(between, part, parts);
        const std::vector<double> after = partLevelsOf(later, part, parts);
        for (int k = 0; k < parts; ++k)
            EXPECT_NEAR(after[k], alone[k], alone[k] * 0.05 + 1) << "part " << k;
    });
}

// Each part's level (both sides' root-mean-square) of a song as FluidSynth plays it alone:
// a synthesiser of its own defaults with the default soundfont, and a player of the file.
std::vector<double> levelsPlayedByFluidSynth(const std::string& song, int part, int parts) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    char* soundfont = nullptr;
    fluid_settings_dupstr(settings, "synth.default-soundfont", &soundfont);
    std::vector<double> levels;
    if (soundfont && fluid_synth_sfload(synth, soundfont, 1) != FLUID_FAILED) {
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add(player, song.c_str());
        fluid_player_play(player);
        std::vector<int16_t> frames(2 * static_cast<size_t>(part));
        for (int k = 0; k < parts; ++k) {
            fluid_synth_write_s16(synth, part, frames.data(), 0, 2, frames.data(), 1, 2);
            const StereoLevels level = levelsOf(frames);
            levels.push_back(level.left + level.right);
        }
        delete_fluid_player(player);
    }
    fluid_free(soundfont);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return levels;
}

// The loudness of a whole rendering from the levels of its parts.
double loudnessOf(const std::vector<double>& levels) {
    double energy = 0;
    for (const double level : levels) energy += level * level;
    return std::sqrt(energy / static_cast<double>(levels.size()));
}

// A song is heard with the reverb and chorus that FluidSynth gives it by default, on the
// first synthesiser and on one that another song played on: about as loud as FluidSynth
// renders it alone. Strings owe most of their level to those effects (without them, about
// a seventh of it); single parts differ too much between the two renderings to compare, so
// the whole is compared.
TEST_F(SoundCommands, AMidiSongIsHeardWithItsSynthesisersEffects) {
    const std::string song = folder.file("strings.mid"), other = folder.file("organ.mid");
    ASSERT_TRUE(writeMidiNote(song, 48, 1.0, 3.0));
    ASSERT_TRUE(writeMidiNote(other, 19, 0.5, 0.5));
    constexpr int part = 4096, parts = 30;
    const std::vector<double> alone = levelsPlayedByFluidSynth(song, part, parts);
    ASSERT_EQ(alone.size(), static_cast<size_t>(parts)) << "FluidSynth has no default soundfont";
    run([&] {
        const double first = loudnessOf(partLevelsOf(song, part, parts));
        partLevelsOf(other, part, parts);
        const double later = loudnessOf(partLevelsOf(song, part, parts));
        EXPECT_NEAR(first / loudnessOf(alone), 1.0, 0.3);
        EXPECT_NEAR(later / loudnessOf(alone), 1.0, 0.3);
    });
}

// Two songs at once, each on a channel of its own: paused, silenced, stopped and started
// again apart, while they share the one soundfont.
TEST_F(SoundCommands, TwoMidiSongsPlayAtOnceOnChannelsOfTheirOwn) {
    const std::string organ = folder.file("organ.mid"), strings = folder.file("strings.mid");
    ASSERT_TRUE(writeMidiNote(organ, 19, 3.0, 3.0));
    ASSERT_TRUE(writeMidiNote(strings, 48, 3.0, 3.0));
    run([&] {
        const int first = playMusic(organ);
        const int second = playMusic(strings);
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
        EXPECT_NE(first, second);
        EXPECT_FALSE(silent(listen(4096)));

        call("PauseChannel", first);
        settle();
        EXPECT_FALSE(silent(listen(4096))) << "the second plays on";
        call("PauseChannel", second);
        settle();
        EXPECT_TRUE(silent(listen(4096))) << "both paused";
        EXPECT_TRUE(playing(first) && playing(second));

        call("ResumeChannel", first);
        EXPECT_FALSE(silent(listen(4096))) << "the first resumed";
        call("ChannelVolume", first, 0.0f);
        settle();
        EXPECT_TRUE(silent(listen(4096))) << "the first silenced, the second paused";
        call("ChannelVolume", first, 1.0f);
        call("ResumeChannel", second);

        call("StopChannel", first);
        settle();
        EXPECT_FALSE(playing(first));
        EXPECT_TRUE(playing(second));
        EXPECT_FALSE(silent(listen(4096))) << "the second plays on";
        EXPECT_EQ(playMusic(organ), first) << "the first again";
        EXPECT_TRUE(playing(first) && playing(second));
        call("StopChannel", second);
        settle();
        EXPECT_FALSE(silent(listen(4096))) << "the first plays on";
        EXPECT_EQ(soundfontReads(), 1);
    });
}

// Files that are no sound, or not all of one: the loads fail with 0.
using Bytes = std::vector<uint8_t>;

struct BrokenFile {
    const char* name;
    const char* what;
    Bytes (*bytes)(const Bytes& wav, const Bytes& ogg);
};

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes head(const Bytes& bytes, size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + std::min(size, bytes.size()));
}

class BrokenFiles : public SoundCommands, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFiles, FailToLoad) {
    const TestSound sound = sineTone(20000, 1, 44100, 441, 12000);
    ASSERT_TRUE(writeWav(folder.file("whole.wav"), sound));
    ASSERT_TRUE(writeOgg(folder.file("whole.ogg"), sound));
    const std::string file = folder.file("broken");
    ASSERT_TRUE(writeBytes(file, GetParam().bytes(readBytes(folder.file("whole.wav")),
                                                  readBytes(folder.file("whole.ogg")))));
    run([&] {
        EXPECT_EQ(load(file), 0) << GetParam().what;
        EXPECT_EQ(call<int>("Load3DSound", text(file)), 0) << GetParam().what;
    });
}

INSTANTIATE_TEST_SUITE_P(
    CorruptOrCutShort, BrokenFiles,
    ::testing::Values(
        BrokenFile{"Empty", "empty", [](const Bytes&, const Bytes&) { return Bytes(); }},
        BrokenFile{"Noise", "noise",
                   [](const Bytes&, const Bytes&) {
                       Bytes bytes(4000);
                       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7919 >> 3);
                       return bytes;
                   }},
        BrokenFile{"WavCutInItsHeader", "a WAV cut in its header",
                   [](const Bytes& wav, const Bytes&) { return head(wav, 30); }},
        BrokenFile{"WavCutInItsSamples", "a WAV cut in its samples",
                   [](const Bytes& wav, const Bytes&) { return head(wav, wav.size() / 2); }},
        BrokenFile{"WavWithAGarbageFormatChunk", "a WAV whose format chunk is garbage",
                   [](const Bytes& wav, const Bytes&) {
                       Bytes bytes = wav;
                       for (size_t i = 20; i < 36; ++i) bytes[i] = 0xFF;
                       return bytes;
                   }},
        BrokenFile{"OggCutInItsHeader", "an OGG cut in its header",
                   [](const Bytes&, const Bytes& ogg) { return head(ogg, 100); }},
        BrokenFile{"OggCutInItsPages", "an OGG cut in its pages",
                   [](const Bytes&, const Bytes& ogg) { return head(ogg, ogg.size() / 2); }}),
    [](const auto& info) { return std::string(info.param.name); });

// MIDI files that are no song that plays give no channel, as a file that does not open,
// and nothing is kept under their name: once the name holds a song, it plays.
TEST_F(SoundCommands, MidiFilesThatPlayNoSongGiveNoChannel) {
    ASSERT_TRUE(writeShortMidi(folder.file("song.mid")));
    const Bytes song = readBytes(folder.file("song.mid"));
    // The song's header: "MThd", its length, format, track count (at 10), division (at
    // 12); then "MTrk" and the track's length (at 18).
    const auto changed = [&](size_t at, const Bytes& bytes) {
        Bytes file = song;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(at));
        return file;
    };
    Bytes noise = {'M', 'T', 'h', 'd'};
    for (uint32_t i = 1; noise.size() < 200; ++i)
        noise.push_back(static_cast<uint8_t>(i * 7919 >> 5));
    Bytes noTracks = changed(10, {0, 0});
    noTracks.resize(14);
    const struct {
        const char* what;
        Bytes bytes;
    } files[] = {
        {"its header, then noise", noise},
        {"cut short", head(song, song.size() - 4)},
        {"a track 0x7fffffff bytes long", changed(18, {0x7F, 0xFF, 0xFF, 0xFF})},
        {"no tracks", noTracks},
        {"SMPTE time (25 frames a second)", changed(12, {0xE7, 0x28})},
    };
    run([&] {
        for (size_t k = 0; k < std::size(files); ++k) {
            const std::string file = folder.file("broken" + std::to_string(k) + ".mid");
            ASSERT_TRUE(writeBytes(file, files[k].bytes));
            EXPECT_EQ(playMusic(file), 0) << files[k].what;
            ASSERT_TRUE(writeBytes(file, song));
            const int channel = playMusic(file);
            EXPECT_NE(channel, 0) << "the name holds a song now: " << files[k].what;
            EXPECT_FALSE(silent(listen(4096))) << "the song plays: " << files[k].what;
            call("StopChannel", channel);
            settle();
        }
    });
}

// A float WAV whose middle third holds values that no 16-bit sample has, one value in
// each half: loaded and streamed alike, NaNs are silence and other values clip with their
// sign.
struct OddFloats {
    const char* name;
    double first, second; // the halves
};

class OddFloatSamples : public SoundCommands,
                        public ::testing::WithParamInterface<std::tuple<OddFloats, int>> {};

TEST_P(OddFloatSamples, PlayAsSilenceOrClipWithTheirSignLoadedAndStreamed) {
    const OddFloats odd = std::get<0>(GetParam());
    const int bits = std::get<1>(GetParam());
    constexpr int third = 8820, half = third / 2, margin = half / 8;
    std::vector<double> samples(3 * third, 0.25);
    std::fill(samples.begin() + third, samples.begin() + third + half, odd.first);
    std::fill(samples.begin() + third + half, samples.begin() + 2 * third, odd.second);
    const std::string file = folder.file("odd.wav");
    ASSERT_TRUE(writeFloatWav(file, samples, bits));
    // The left side's samples that a half plays, inside the margins, that are not as
    // its value says.
    const auto wrongSamples = [&](const std::vector<int16_t>& heard, int start, double value) {
        int wrong = 0;
        for (int frame = start + margin; frame < start + half - margin; ++frame) {
            const int sample = heard[2 * static_cast<size_t>(frame)];
            const bool right =
                std::isnan(value) ? std::abs(sample) <= 2 : (value > 0 ? sample : -sample) > 16000;
            if (!right) ++wrong;
        }
        return wrong;
    };
    run([&] {
        const int sound = load(file);
        ASSERT_NE(sound, 0);
        call<int>("PlaySound", sound);
        const std::vector<int16_t> loaded = listen(3 * third);
        settle();
        ASSERT_NE(playMusic(file), 0);
        const std::vector<int16_t> streamed = listen(3 * third);
        for (const auto& [heard, way] :
             {std::pair(&loaded, "loaded"), std::pair(&streamed, "streamed")}) {
            EXPECT_EQ(wrongSamples(*heard, third, odd.first), 0) << way << ", the first half";
            EXPECT_EQ(wrongSamples(*heard, third + half, odd.second), 0)
                << way << ", the second half";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    InFloatWavs, OddFloatSamples,
    ::testing::Combine(::testing::Values(OddFloats{"NotANumber", std::nan(""), std::nan("")},
                                         OddFloats{"Infinities", HUGE_VAL, -HUGE_VAL},
                                         OddFloats{"BeyondOne", 3.0, -3.0}),
                       ::testing::Values(32, 64)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::to_string(std::get<1>(info.param));
    });

// MP3 streams, alone and in WAV files.

constexpr int mp3Format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// An MP3 stream in a WAV file (format tag 0x55), as some encoders write it.
Bytes wavOfMp3(const Bytes& mp3) {
    Bytes out;
    const auto name = [&](const char* text) { out.insert(out.end(), text, text + 4); };
    name("RIFF");
    put32(out, static_cast<uint32_t>(4 + 8 + 30 + 8 + mp3.size()));
    name("WAVE");
    name("fmt ");
    put32(out, 30);
    put16(out, 0x55); // MPEG layer III
    put16(out, 1);    // mono
    put32(out, 44100);
    put32(out, 16000); // bytes a second
    put16(out, 1);     // block alignment
    put16(out, 0);     // bits a sample
    put16(out, 12);    // bytes of the layer's own fields:
    put16(out, 1);     // its id
    put32(out, 2);     // no padding flag
    put16(out, 417);   // block size
    put16(out, 1);     // frames a block
    put16(out, 1393);  // codec delay
    name("data");
    put32(out, static_cast<uint32_t>(mp3.size()));
    out.insert(out.end(), mp3.begin(), mp3.end());
    return out;
}

// The stream from its second frame on (MPEG-1 layer III): without the encoder's tag,
// which fills the first frame.
Bytes withoutTheFirstFrame(const Bytes& mp3) {
    constexpr std::array<int, 15> kilobits = {0,   32,  40,  48,  56,  64,  80, 96,
                                              112, 128, 160, 192, 224, 256, 320};
    constexpr std::array<int, 3> rates = {44100, 48000, 32000};
    const size_t size =
        144000 * kilobits.at(mp3.at(2) >> 4) / rates.at((mp3[2] >> 2) & 3) + ((mp3[2] >> 1) & 1);
    return Bytes(mp3.begin() + static_cast<long>(size), mp3.end());
}

// Each load gives a sound or 0 without a word on standard error, and a stream cut short
// of the length its encoder's tag promises gives 0.
TEST_F(SoundCommands, DamagedMp3FilesLoadOrFailWithoutAWord) {
    const std::string whole = folder.file("whole.mp3");
    ASSERT_TRUE(writeSoundFile(whole, sineTone(22050, 1, 44100, 441, 12000), mp3Format));
    const Bytes mp3 = readBytes(whole);
    struct Damaged {
        std::string name;
        Bytes bytes;
        bool cutShort;
    };
    std::vector<Damaged> files;
    for (size_t quarters = 1; quarters <= 3; ++quarters) {
        const Bytes cut = head(mp3, mp3.size() * quarters / 4);
        files.push_back({"cut" + std::to_string(quarters) + ".mp3", cut, true});
        files.push_back({"cut" + std::to_string(quarters) + ".wav", wavOfMp3(cut), true});
    }
    forEachByteFlip(mp3, 16, [&](const Bytes& flipped, size_t) {
        files.push_back({"flipped" + std::to_string(files.size()) + ".mp3", flipped, false});
        files.push_back(
            {"flipped" + std::to_string(files.size()) + ".wav", wavOfMp3(flipped), false});
    });
    for (const Damaged& file : files) ASSERT_TRUE(writeBytes(folder.file(file.name), file.bytes));
    run([&] {
        for (const Damaged& file : files) {
            ::testing::internal::CaptureStderr();
            const int sound = load(folder.file(file.name));
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << file.name;
            if (file.cutShort) {
                EXPECT_EQ(sound, 0) << file.name;
            }
            if (sound != 0) call("FreeSound", sound);
        }
    });
}

// Without its encoder's tag a stream promises no length (a decoder can only estimate it
// from the first frames): it plays to its end, its encoder's delay and padding included.
TEST_F(SoundCommands, AnMp3WithoutItsEncodersTagPlaysToItsEnd) {
    constexpr int frames = 44100;
    const std::string tagged = folder.file("tagged.mp3");
    ASSERT_TRUE(writeSoundFile(tagged, sineTone(frames, 1, 44100, 441, 12000), mp3Format));
    const std::string untagged = folder.file("untagged.mp3");
    ASSERT_TRUE(writeBytes(untagged, withoutTheFirstFrame(readBytes(tagged))));
    run([&] {
        const int sound = load(untagged);
        ASSERT_NE(sound, 0);
        const int channel = call<int>("PlaySound", sound);
        listen(frames - 4096);
        EXPECT_TRUE(playing(channel));
        EXPECT_FALSE(silent(listen(1024)));
    });
}

TEST_F(SoundCommands, MissingFilesAndFoldersDoNotLoad) {
    run([&] {
        EXPECT_EQ(load(folder.file("missing.wav")), 0);
        EXPECT_EQ(load(folder.path()), 0);
        EXPECT_EQ(playMusic(folder.file("missing.ogg")), 0);
        EXPECT_EQ(playMusic(folder.file("missing.mod")), 0);
        EXPECT_EQ(playMusic(folder.path() + "/.wav"), 0);
    });
}

} // namespace
