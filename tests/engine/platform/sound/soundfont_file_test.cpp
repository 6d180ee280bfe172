#include "image_files.h"
#include "platform/files/whole_file.h"
#include "platform/sound/soundfont_file.h"
#include "scratch_folder.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// FluidSynth's default soundfont, the one that the engine's songs play with.
std::string defaultSoundfont() {
    fluid_settings_t* settings = new_fluid_settings();
    char* path = nullptr;
    fluid_settings_dupstr(settings, "synth.default-soundfont", &path);
    const std::string found = path ? path : "";
    fluid_free(path);
    delete_fluid_settings(settings);
    return found;
}

Bytes head(const Bytes& bytes, size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(std::min(size, bytes.size())));
}

class SoundfontFile : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = new_fluid_settings();
        synth_ = new_fluid_synth(settings_);
        ASSERT_NE(synth_, nullptr);
    }
    void TearDown() override {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    // Loads the file, and gives what standard error got meanwhile.
    std::string loadAndHear(const std::string& path, int& id) {
        ::testing::internal::CaptureStderr();
        id = loadSoundfontFile(synth_, path);
        return ::testing::internal::GetCapturedStderr();
    }

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    ScratchFolder folder_;
};

TEST_F(SoundfontFile, TheDefaultFontLoadsWithoutAWord) {
    int id = FLUID_FAILED;
    EXPECT_EQ(loadAndHear(defaultSoundfont(), id), "");
    EXPECT_NE(id, FLUID_FAILED);
}

// What may stand in the default font's place, made from the font itself where it is a
// damaged copy of it: none loads, and none makes a sound on standard error.
TEST_F(SoundfontFile, DamagedMissingAndOtherFontsFailToLoadWithoutAWord) {
    Bytes font;
    ASSERT_TRUE(readWholeFile(defaultSoundfont(), font));
    ASSERT_GT(font.size(), 100000u) << "the default soundfont is installed";
    Bytes noise(5000);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919 >> 5);
    const Bytes dlsHeader = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'D', 'L', 'S', ' '};
    const struct {
        const char* what;
        Bytes bytes;
    } files[] = {
        {"noise", noise},
        {"an empty file", {}},
        {"the font's first 12 bytes", head(font, 12)},
        {"the font's first 4 KB", head(font, 4096)},
        {"half of the font", head(font, font.size() / 2)},
        {"the font but its last byte", head(font, font.size() - 1)},
        {"a DLS file's header alone", dlsHeader},
    };
    for (size_t k = 0; k < std::size(files); ++k) {
        const std::string path = folder_.file("font" + std::to_string(k) + ".sf2");
        ASSERT_TRUE(writeBytes(path, files[k].bytes));
        int id = 0;
        EXPECT_EQ(loadAndHear(path, id), "") << files[k].what;
        EXPECT_EQ(id, FLUID_FAILED) << files[k].what;
    }

    const std::string folder = folder_.file("folder.sf2");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string missing = folder_.file("missing.sf2");
    for (const std::string& path : {folder, missing}) {
        int id = 0;
        EXPECT_EQ(loadAndHear(path, id), "") << path;
        EXPECT_EQ(id, FLUID_FAILED) << path;
    }
}

} // namespace
