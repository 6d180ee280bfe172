#include "platform/input/x_locale_files.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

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
    EXPECT_EQ(xLocaleName("POSIX"), "C");
    EXPECT_EQ(xLocaleName("C.UTF-8"), "en_US.UTF-8");
    EXPECT_EQ(xLocaleName("de_DE.UTF-8"), "de_DE.UTF-8") << "no alias: the name itself";
    EXPECT_EQ(xLocaleName("lonely"), "lonely");
    EXPECT_EQ(xComposeFileOf("C"), path("iso8859-1/Compose"));
    EXPECT_EQ(xComposeFileOf("en_US.UTF-8"), path("en_US.UTF-8/Compose"));
    EXPECT_EQ(xComposeFileOf("xx_YY.UTF-8"), "/elsewhere/Compose") << "a full path stays";
    EXPECT_EQ(xComposeFileOf("C.UTF-8"), "") << "named only in a comment";
    EXPECT_EQ(xComposeFileOf("de_DE.UTF-8"), "");
}

// Without the files there are no aliases and no tables.
TEST_F(XLocaleFiles, NameNothingWithoutTheFiles) {
    EXPECT_EQ(xLocaleName("POSIX"), "POSIX");
    EXPECT_EQ(xComposeFileOf("C"), "");
}

} // namespace
