#include "platform/input/x_locale_files.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace {

// X's locale files in a folder of their own, named by XLOCALEDIR for the test.
class XLocaleFiles : public ::testing::Test {
protected:
    XLocaleFiles() {
        if (const char* value = std::getenv("XLOCALEDIR")) before_ = value;
        setenv("XLOCALEDIR", folder_.path().c_str(), 1);
    }
    ~XLocaleFiles() override {
        if (before_)
            setenv("XLOCALEDIR", before_->c_str(), 1);
        else
            unsetenv("XLOCALEDIR");
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder_.file(name)) << text;
    }
    std::string path(const std::string& name) const { return folder_.file(name); }

private:
    ScratchFolder folder_{"x-locale-files"};
    std::optional<std::string> before_;
};

// The first line that names the locale decides, in the plain form or the older one with
// colons; comments and lines of one word name nothing.
TEST_F(XLocaleFiles, NameALocalesAliasAndItsComposeTable) {
    write("locale.alias", "# POSIX  wrong\n"
                          "lonely\n"
                          "POSIX\t\t\tC\n"
                          "C.UTF-8:\t\ten_US.UTF-8\n"
                          "POSIX:\t\t\tnot_this\n");
    write("compose.dir", "#iso8859-1/Compose\tC.UTF-8\n"
                         "iso8859-1/Compose\t\tC\n"
                         "en_US.UTF-8/Compose:\ten_US.UTF-8\n"
                         "/elsewhere/Compose\txx_YY.UTF-8\n"
                         "other/Compose\t\tC\n");
    const std::string folder = xLocaleFolder();
    EXPECT_EQ(xLocaleName(folder, "POSIX"), "C");
    EXPECT_EQ(xLocaleName(folder, "C.UTF-8"), "en_US.UTF-8");
    EXPECT_EQ(xLocaleName(folder, "de_DE.UTF-8"), "de_DE.UTF-8") << "no alias: the name itself";
    EXPECT_EQ(xLocaleName(folder, "lonely"), "lonely");
    EXPECT_EQ(xComposeFileOf(folder, "C"), path("iso8859-1/Compose"));
    EXPECT_EQ(xComposeFileOf(folder, "en_US.UTF-8"), path("en_US.UTF-8/Compose"));
    EXPECT_EQ(xComposeFileOf(folder, "xx_YY.UTF-8"), "/elsewhere/Compose") << "a full path stays";
    EXPECT_EQ(xComposeFileOf(folder, "C.UTF-8"), "") << "named only in a comment";
    EXPECT_EQ(xComposeFileOf(folder, "de_DE.UTF-8"), "");
}

// A name without an alias as written is looked up again with its codeset in lower case and
// without hyphens, the rest of the name as written.
TEST_F(XLocaleFiles, LookUpANameAgainWithItsCodesetAsXSpellsIt) {
    write("locale.alias", "en_US.utf8\t\ten_US.UTF-8\n"
                          "en_US.UTF-8.x\t\tnot_this\n"
                          "de_DE.iso885915@euro\tde_DE.ISO8859-15\n"
                          "de_DE@euro\t\tde_DE.ISO8859-15\n"
                          "xx_YY.ISO_8859-1\t\txx_YY.ISO8859-1\n");
    const std::pair<const char*, const char*> names[] = {
        {"en_US.utf-8", "en_US.UTF-8"},           {"en_US.UTF8", "en_US.UTF-8"},
        {"en_US.Utf-8", "en_US.UTF-8"},           {"de_DE.ISO-8859-15@euro", "de_DE.ISO8859-15"},
        {"de_DE@euro", "de_DE.ISO8859-15"},       {"EN_us.utf-8", "EN_us.utf-8"},
        {"xx_YY.iso_8859-1", "xx_YY.iso_8859-1"}, {"de_DE@EURO", "de_DE@EURO"},
    };
    for (const auto& [name, xName] : names)
        EXPECT_EQ(xLocaleName(xLocaleFolder(), name), xName) << name;
}

// The codeset of a locale by X's name for it; the C locale's is ISO 8859-1.
TEST(XLocaleCodeset, IsTheOneTheNameCarries) {
    const std::pair<const char*, const char*> codesets[] = {
        {"C", "ISO8859-1"},
        {"en_US.UTF-8", "UTF-8"},
        {"de_DE.ISO8859-15", "ISO8859-15"},
        {"sr_RS.UTF-8@latin", "UTF-8"},
        {"lonely", ""},
    };
    for (const auto& [name, codeset] : codesets) EXPECT_EQ(xLocaleCodeset(name), codeset) << name;
}

// Without the files there are no aliases and no tables.
TEST_F(XLocaleFiles, NameNothingWithoutTheFiles) {
    EXPECT_EQ(xLocaleName(xLocaleFolder(), "POSIX"), "POSIX");
    EXPECT_EQ(xComposeFileOf(xLocaleFolder(), "C"), "");
}

} // namespace
