#include "font_files.h"
#include "platform/font/font_face.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

const char* const dejaVuMonoFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Rules such as other font packages bring: they rank faces of their own (here DejaVu's,
// which the install brings too) above the metric-compatible ones for the Windows names.
struct Preference {
    const char* name;
    const char* rival;
};
const Preference rivalsFirst[] = {
    {"Courier", "DejaVu Sans Mono"},
    {"Courier New", "DejaVu Sans Mono"},
    {"Arial", "DejaVu Sans"},
    {"Arial Narrow", "DejaVu Sans"},
    {"Helvetica", "DejaVu Sans"},
    {"Times", "DejaVu Serif"},
    {"Times New Roman", "DejaVu Serif"},
    {"Blitz", "DejaVu Serif"},
};

// The machine's own configuration with those rules, and without Liberation Serif, as on a
// machine that lacks it.
std::string rivalConfiguration() {
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                      "<fontconfig>\n"
                      "<include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n";
    for (const Preference& p : rivalsFirst)
        xml += std::string("<alias binding=\"same\"><family>") + p.name +
               "</family><prefer><family>" + p.rival + "</family></prefer></alias>\n";
    xml += "<selectfont><rejectfont><glob>*/LiberationSerif-*</glob></rejectfont></selectfont>\n"
           "</fontconfig>\n";
    return xml;
}

class FontChoice : public ::testing::Test {
protected:
    // Before the first font of the process: fontconfig reads its configuration only then.
    static void SetUpTestSuite() {
        folder_ = new ScratchFolder("font-choice");
        const std::string file = folder_->file("fonts.conf");
        std::ofstream(file) << rivalConfiguration();
        setenv("FONTCONFIG_FILE", file.c_str(), 1);
    }

    static void TearDownTestSuite() {
        unsetenv("FONTCONFIG_FILE");
        delete folder_;
        folder_ = nullptr;
    }

    static std::string familyOf(const char* name, bool bold = false, bool italic = false) {
        FontRequest request;
        request.face = name;
        request.height = 12;
        request.bold = bold;
        request.italic = italic;
        const auto face = FontFace::open(request);
        return face ? face->familyName() : "(none)";
    }

    static ScratchFolder* folder_;
};

ScratchFolder* FontChoice::folder_ = nullptr;

TEST_F(FontChoice, WindowsNamesKeepTheInstalledFacesWhateverElseRanksFirst) {
    struct Case {
        const char* name;
        bool bold;
        bool italic;
        const char* family;
    };
    const Case cases[] = {
        {"courier", false, false, "Liberation Mono"},
        {"Courier New", true, false, "Liberation Mono"},
        {"COURIER NEW", false, true, "Liberation Mono"},
        {"arial", false, false, "Liberation Sans"},
        {"Arial", true, true, "Liberation Sans"},
        {"arial narrow", false, false, "Liberation Sans Narrow"},
        {"helvetica", false, false, "Liberation Sans"},
        // Without the installed face a Windows name takes fontconfig's choice.
        {"times new roman", false, false, "DejaVu Serif"},
        {"times", true, false, "DejaVu Serif"},
        // So does a name that no installed face replaces.
        {"Blitz", false, false, "DejaVu Serif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(familyOf(c.name, c.bold, c.italic), c.family)
            << c.name << (c.bold ? " bold" : "") << (c.italic ? " italic" : "");
}

TEST_F(FontChoice, AProgramsOwnFontKeepsItsNameWhateverElseRanksFirst) {
    const std::string file = folder_->file("cour.ttf");
    ASSERT_TRUE(writeFontWithFamily(file, dejaVuMonoFile, "Courier New"));
    ASSERT_TRUE(addProcessFontFile(file));
    EXPECT_EQ(familyOf("courier new"), "Courier New");
    EXPECT_EQ(familyOf("courier"), "Liberation Mono") << "a name the file does not have";
    removeProcessFontFiles();
    EXPECT_EQ(familyOf("courier new"), "Liberation Mono") << "the file is gone";
}

} // namespace
