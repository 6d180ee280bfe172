#include "platform/input/key_composer.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// A key press: its symbol and what it types alone.
struct Press {
    xkb_keysym_t symbol;
    char32_t own;
};

// Presses and what each types.
struct Typing {
    std::vector<Press> presses;
    std::vector<char32_t> typed;
};

Press key(xkb_keysym_t symbol) { return {symbol, xkb_keysym_to_utf32(symbol)}; }

const Press deadAcute = key(XKB_KEY_dead_acute);
const Press deadGrave = key(XKB_KEY_dead_grave);
const Press deadCircumflex = key(XKB_KEY_dead_circumflex);
const Press deadDiaeresis = key(XKB_KEY_dead_diaeresis);
const Press deadTilde = key(XKB_KEY_dead_tilde);
const Press deadCaron = key(XKB_KEY_dead_caron);
const Press compose = key(XKB_KEY_Multi_key);
const Press shift = key(XKB_KEY_Shift_L);
const Press space = key(XKB_KEY_space);

std::vector<char32_t> typedBy(KeyComposer& composer, const std::vector<Press>& presses) {
    std::vector<char32_t> typed;
    for (const Press& press : presses) typed.push_back(composer.typed(press.symbol, press.own));
    return typed;
}

void expectTyping(KeyComposer& composer, const std::vector<Typing>& typings,
                  const std::string& where) {
    for (const Typing& typing : typings) {
        const std::vector<char32_t> typed = typedBy(composer, typing.presses);
        EXPECT_EQ(typed, typing.typed) << where << ", presses of " << typing.presses.size()
                                       << " keys typing " << unsigned(typing.typed.back());
    }
}

// The compose tables that the tests ask for come from the locale or from files that they
// write themselves: the user's own files and settings are set aside for each test and
// come back after it.
class KeyComposerTest : public ::testing::Test {
protected:
    KeyComposerTest() {
        for (const char* name : names_) {
            const char* value = std::getenv(name);
            before_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("HOME", home_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", home_.file("config").c_str(), 1);
    }
    ~KeyComposerTest() override {
        for (std::size_t k = 0; k < before_.size(); ++k) {
            if (before_[k])
                setenv(names_[k], before_[k]->c_str(), 1);
            else
                unsetenv(names_[k]);
        }
    }

    // A file in the home folder; its path.
    std::string writeFile(const std::string& name, const std::string& text) {
        std::ofstream(home_.file(name)) << text;
        return home_.file(name);
    }
    std::string homeFolder() const { return home_.path(); }

private:
    static constexpr const char* names_[] = {
        "HOME", "XDG_CONFIG_HOME", "XCOMPOSEFILE", "XLOCALEDIR", "LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::optional<std::string>> before_;
    ScratchFolder home_{"key-composer"};
};

// Dead keys give nothing themselves: the next key gives the combined character, or the
// accent itself after Space; a key that does not combine gives nothing and ends the
// sequence, and a modifier between leaves it going. Compose sequences alike; a sequence
// gives the character that it names, inside Latin-1 or not. In every locale, the C locale
// and a locale unknown to the compose tables too.
TEST_F(KeyComposerTest, DeadKeysAndComposeSequencesGiveOneCharacterAPress) {
    const std::vector<Typing> typings = {
        {{key(XKB_KEY_e)}, {U'e'}},
        {{deadAcute, space}, {0, U'\''}},
        {{deadDiaeresis, space}, {0, U'"'}},
        {{deadGrave, space}, {0, U'`'}},
        {{deadCircumflex, space}, {0, U'^'}},
        {{deadAcute, key(XKB_KEY_e)}, {0, U'é'}},
        {{deadCircumflex, key(XKB_KEY_e)}, {0, U'ê'}},
        {{deadDiaeresis, key(XKB_KEY_u)}, {0, U'ü'}},
        {{deadGrave, key(XKB_KEY_a)}, {0, U'à'}},
        {{deadTilde, key(XKB_KEY_n)}, {0, U'ñ'}},
        {{deadAcute, shift, key(XKB_KEY_E)}, {0, 0, U'É'}},
        {{compose, key(XKB_KEY_apostrophe), key(XKB_KEY_e)}, {0, 0, U'é'}},
        {{compose, key(XKB_KEY_o), key(XKB_KEY_c)}, {0, 0, U'©'}},
        {{compose, key(XKB_KEY_s), key(XKB_KEY_s)}, {0, 0, U'ß'}},
        {{deadAcute, key(XKB_KEY_x), key(XKB_KEY_e)}, {0, 0, U'e'}},
        {{deadCircumflex, key(XKB_KEY_Return), key(XKB_KEY_Return)}, {0, 0, U'\r'}},
        {{compose, key(XKB_KEY_o), key(XKB_KEY_q), key(XKB_KEY_a)}, {0, 0, 0, U'a'}},
        {{{XKB_KEY_ISO_Left_Tab, U'\t'}}, {U'\t'}},
    };
    for (const char* locale :
         {"C", "POSIX", "C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "de_DE", "xx_YY"}) {
        KeyComposer composer(locale);
        expectTyping(composer, typings, locale);
    }
}

// The locale's own table is X's table for it. X gives the C locale a table of its own, in
// ISO 8859-1 (dead acute with c is ç there, Compose with two full stops a middle dot),
// which the compose compiler would take for en_US.UTF-8's (ć, an ellipsis); so do a locale
// unknown to X's tables and one whose table is ISO 8859-1 too. The UTF-8 locales have the
// characters beyond Latin-1, those of Windows-1252 among them.
TEST_F(KeyComposerTest, EachLocaleHasTheTableThatXGivesIt) {
    const std::vector<Typing> utf8Typings = {
        {{deadAcute, key(XKB_KEY_c)}, {0, U'ć'}},
        {{compose, key(XKB_KEY_period), key(XKB_KEY_period)}, {0, 0, U'…'}},
        {{compose, key(XKB_KEY_E), key(XKB_KEY_equal)}, {0, 0, U'€'}},
        {{compose, key(XKB_KEY_o), key(XKB_KEY_e)}, {0, 0, U'œ'}},
        {{deadCaron, key(XKB_KEY_s)}, {0, U'š'}},
        {{deadDiaeresis, shift, key(XKB_KEY_Y)}, {0, 0, U'Ÿ'}},
        {{deadAcute, deadCircumflex, key(XKB_KEY_e)}, {0, 0, U'ế'}},
    };
    const std::vector<Typing> cTypings = {
        {{deadAcute, key(XKB_KEY_c)}, {0, U'ç'}},
        {{deadAcute, shift, key(XKB_KEY_C)}, {0, 0, U'Ç'}},
        {{compose, key(XKB_KEY_period), key(XKB_KEY_period)}, {0, 0, U'·'}},
        {{compose, key(XKB_KEY_E), key(XKB_KEY_equal)}, {0, 0, 0}},
        {{deadCaron, key(XKB_KEY_s)}, {0, U's'}},
    };
    for (const char* locale : {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"}) {
        KeyComposer composer(locale);
        expectTyping(composer, utf8Typings, locale);
    }
    for (const char* locale : {"C", "POSIX", "de_DE", "xx_YY"}) {
        KeyComposer composer(locale);
        expectTyping(composer, cTypings, locale);
    }
}

// The user's compose file, named by XCOMPOSEFILE or at ~/.XCompose, takes the place of the
// locale's table, which it may include; a sequence that gives several characters gives
// none, as a key that would type two does.
TEST_F(KeyComposerTest, FollowsTheUsersComposeFile) {
    const std::string sequences = "include \"%L\"\n"
                                  "<Multi_key> <q> <q> : \"\xC2\xB6\"\n"
                                  "<Multi_key> <t> <h> : \"th\"\n";
    const std::vector<Typing> typings = {
        {{compose, key(XKB_KEY_q), key(XKB_KEY_q)}, {0, 0, U'¶'}},
        {{compose, key(XKB_KEY_t), key(XKB_KEY_h), key(XKB_KEY_a)}, {0, 0, 0, U'a'}},
        {{deadAcute, key(XKB_KEY_e)}, {0, U'é'}},
    };
    setenv("XCOMPOSEFILE", writeFile("named", sequences).c_str(), 1);
    {
        KeyComposer composer("C");
        expectTyping(composer, typings, "XCOMPOSEFILE");
    }
    unsetenv("XCOMPOSEFILE");
    writeFile(".XCompose", sequences);
    KeyComposer composer("C");
    expectTyping(composer, typings, "~/.XCompose");
}

// The compose compiler refuses a whole file for one line that it cannot read, where the X
// libraries leave out that line: an include of a file that cannot be opened, a line that
// breaks the syntax, more lines with errors than the compiler bears. The other lines are
// kept, wherever the user's file is: includes of the locale's own table ("%L"), of a file
// by its path from the home folder ("%H") or from X's locale folder ("%S"), and the file's
// own sequences.
TEST_F(KeyComposerTest, KeepsTheReadableLinesOfAUsersFileThatTheCompilerRefuses) {
    writeFile("more", "<Multi_key> <t> <t> : \"\xC3\xBE\"\n");
    std::string sequences = "include \"/nonexistent/Compose\"\n"
                            "include \"%L\"  # the locale's own\n"
                            "<Multi_key> <q> <q> : \"\xC2\xB6\"\n"
                            "include \"%H/more\"\n"
                            "<Multi_key> <x> <y : \"broken\"\n"
                            "include \"%S/en_US.UTF-8/Compose\"\n";
    for (int k = 0; k < 12; ++k) sequences += "<Multi_key> <nosuchkey> <a> : \"a\"\n";
    const std::vector<Typing> typings = {
        {{deadAcute, key(XKB_KEY_e)}, {0, U'é'}},
        {{compose, key(XKB_KEY_o), key(XKB_KEY_c)}, {0, 0, U'©'}},
        {{compose, key(XKB_KEY_q), key(XKB_KEY_q)}, {0, 0, U'¶'}},
        {{compose, key(XKB_KEY_t), key(XKB_KEY_t)}, {0, 0, U'þ'}},
        {{compose, key(XKB_KEY_o), key(XKB_KEY_e)}, {0, 0, U'œ'}},
    };
    mkdir(homeFolder().append("/config").c_str(), 0700);
    const std::pair<std::string, const char*> places[] = {
        {"named", "XCOMPOSEFILE"}, {"config/XCompose", "XDG_CONFIG_HOME"}, {".XCompose", "HOME"}};
    for (const auto& [name, where] : places) {
        const std::string path = writeFile(name, sequences);
        if (name == "named") setenv("XCOMPOSEFILE", path.c_str(), 1);
        for (const char* locale : {"en_US.UTF-8", "C"}) {
            KeyComposer composer(locale);
            expectTyping(composer, typings, std::string(where) + " in " + locale);
        }
        unsetenv("XCOMPOSEFILE");
        std::remove(path.c_str());
    }
}

// Where the user's file includes the locale's own table, the C locale's is X's for it.
TEST_F(KeyComposerTest, TheUsersFileIncludesTheCLocalesOwnTable) {
    for (const std::string text : {"", "include \"/nonexistent/Compose\"\n"}) {
        writeFile(".XCompose", text + "include \"%L\"\n<Multi_key> <q> <q> : \"\xC2\xB6\"\n");
        KeyComposer composer("C");
        expectTyping(composer,
                     {{{deadAcute, key(XKB_KEY_c)}, {0, U'ç'}},
                      {{compose, key(XKB_KEY_period), key(XKB_KEY_period)}, {0, 0, U'·'}},
                      {{compose, key(XKB_KEY_q), key(XKB_KEY_q)}, {0, 0, U'¶'}}},
                     text.empty() ? "a file that compiles" : "a refused file");
    }
}

// A user's file of which no line can be read gives way to the locale's own table, as one
// that cannot be opened does.
TEST_F(KeyComposerTest, AUsersFileWithNothingReadableGivesWayToTheLocalesTable) {
    writeFile(".XCompose", "# only this\ninclude \"/nonexistent/Compose\"\n\n");
    for (const char* locale : {"en_US.UTF-8", "C"}) {
        KeyComposer composer(locale);
        expectTyping(composer, {{{deadAcute, key(XKB_KEY_e)}, {0, U'é'}}}, locale);
    }
}

// Without a table every key types what it types alone, a dead key nothing.
TEST_F(KeyComposerTest, WithoutATableKeysTypeTheirOwnCharacters) {
    setenv("XLOCALEDIR", writeFile("nolocales", "").c_str(), 1);
    KeyComposer composer("C");
    unsetenv("XLOCALEDIR");
    expectTyping(composer,
                 {{{deadAcute, key(XKB_KEY_e), compose, key(XKB_KEY_o)}, {0, U'e', 0, U'o'}}},
                 "no table");
}

// The locale for characters: LC_ALL over LC_CTYPE over LANG, an empty one as none, and the
// C locale where none is named.
TEST_F(KeyComposerTest, TakesTheLocaleThatTheEnvironmentNamesForCharacters) {
    struct Case {
        const char* all;
        const char* type;
        const char* lang;
        const char* locale;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "C"},
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"},
        {"C", "fr_FR.UTF-8", "de_DE.UTF-8", "C"},
        {"", "", "pt_BR.UTF-8", "pt_BR.UTF-8"},
        {"", "", "", "C"},
    };
    for (const Case& c : cases) {
        const std::pair<const char*, const char*> variables[] = {
            {"LC_ALL", c.all}, {"LC_CTYPE", c.type}, {"LANG", c.lang}};
        for (const auto& [name, value] : variables) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        EXPECT_EQ(composeLocale(), c.locale);
    }
}

} // namespace
