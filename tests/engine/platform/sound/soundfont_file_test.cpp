#include "image_files.h"
#include "platform/files/whole_file.h"
#include "platform/sound/soundfont_file.h"
#include "scratch_folder.h"

#include <fluidsynth.h>
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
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

// A loader that FluidSynth tries before its own: it runs the step on the loading thread, in
// the middle of a load, and loads nothing, so that the load goes on as it would without it.
void addLoaderThatRuns(fluid_synth_t* synth, std::function<void()>* step) {
    fluid_sfloader_t* loader = new_fluid_sfloader(
        [](fluid_sfloader_t* self, const char*) -> fluid_sfont_t* {
            (*static_cast<std::function<void()>*>(fluid_sfloader_get_data(self)))();
            return nullptr;
        },
        delete_fluid_sfloader);
    fluid_sfloader_set_data(loader, step);
    fluid_synth_add_sfloader(synth, loader);
}

// What standard error got while the step ran.
std::string heardDuring(const std::function<void()>& step) {
    ::testing::internal::CaptureStderr();
    step();
    return ::testing::internal::GetCapturedStderr();
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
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
        return heardDuring([&] { id = loadSoundfontFile(synth_, path); });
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

// GLib's messages that the loading thread logs while it reads are dropped (FluidSynth's
// loaders log there); those of every other thread go out meanwhile, load after load, and
// the loading thread's own go out again once the load is over.
TEST_F(SoundfontFile, OnlyTheLoadingThreadsGLibMessagesAreDroppedWhileItReads) {
    std::function<void()> midLoad = [] {
        g_warning("from the loading thread");
        std::thread([] { g_warning("from another thread"); }).join();
    };
    addLoaderThatRuns(synth_, &midLoad);
    for (const char* load : {"the first load", "the next load"}) {
        int id = 0;
        const std::string heard = loadAndHear(folder_.file("missing.sf2"), id);
        EXPECT_EQ(id, FLUID_FAILED) << load;
        EXPECT_FALSE(holds(heard, "from the loading thread")) << load << ": " << heard;
        EXPECT_TRUE(holds(heard, "from another thread")) << load << ": " << heard;
        const std::string after = heardDuring([] { g_warning("after the load"); });
        EXPECT_TRUE(holds(after, "after the load")) << load << ": " << after;
    }
}

// GLib's default handler belongs to the process: one that another thread sets while a font
// loads is the one in force after the load.
TEST_F(SoundfontFile, AGLibHandlerSetWhileAFontLoadsStaysInForce) {
    std::vector<std::string> handled;
    GLogFunc replaced = nullptr;
    std::function<void()> midLoad = [&] {
        std::thread([&] {
            replaced = g_log_set_default_handler(
                [](const gchar*, GLogLevelFlags, const gchar* message, gpointer data) {
                    static_cast<std::vector<std::string>*>(data)->push_back(message);
                },
                &handled);
        }).join();
    };
    addLoaderThatRuns(synth_, &midLoad);
    int id = 0;
    loadAndHear(folder_.file("missing.sf2"), id);
    g_warning("after the load");
    g_log_set_default_handler(replaced, nullptr);
    EXPECT_THAT(handled, ::testing::Contains("after the load"));
}

} // namespace
