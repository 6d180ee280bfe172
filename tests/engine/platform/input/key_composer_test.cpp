#include "platform/input/key_composer.h"
#include "platform/system/environment.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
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
    // The file in the home folder where present is true, with the text; else none there.
    void placeFile(const std::string& name, bool present, const std::string& text) {
        if (present)
            writeFile(name, text);
        else
            std::remove(home_.file(name).c_str());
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
// sequence, and a modifier between leaves it going. Compose sequences alike. In every
// locale, the C locale and a locale unknown to the compose tables too.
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

// What some sequences type in the C locale's own table.
const std::vector<Typing> cLocaleTypings = {
    {{deadAcute, key(XKB_KEY_c)}, {0, U'ç'}},
    {{deadAcute, shift, key(XKB_KEY_C)}, {0, 0, U'Ç'}},
    {{compose, key(XKB_KEY_period), key(XKB_KEY_period)}, {0, 0, U'·'}},
};

// The same sequences in the UTF-8 locales' table.
const std::vector<Typing> utf8LocaleTypings = {
    {{deadAcute, key(XKB_KEY_c)}, {0, U'ć'}},
    {{deadAcute, shift, key(XKB_KEY_C)}, {0, 0, U'Ć'}},
    {{compose, key(XKB_KEY_period), key(XKB_KEY_period)}, {0, 0, U'…'}},
};

std::vector<Typing> joined(std::vector<Typing> first, const std::vector<Typing>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The locale's own table is X's table for it. X gives the C locale a table of its own, in
// ISO 8859-1, which the compose compiler would take for en_US.UTF-8's; so do a locale
// unknown to X's tables and one whose table is ISO 8859-1 too. The UTF-8 locales have the
// characters beyond Latin-1, those of Windows-1252 among them, under every spelling of
// their names that the C library takes too: X looks a name up as written, then with its
// codeset in lower case without hyphens. Other 8-bit locales have their own tables, each
// written in its locale's codeset: ISO 8859-15 has the euro sign and the ligatures,
// ISO 8859-2 the carons.
TEST_F(KeyComposerTest, EachLocaleHasTheTableThatXGivesIt) {
    const std::vector<Typing> beyondLatin1 = {
        {{compose, key(XKB_KEY_E), key(XKB_KEY_equal)}, {0, 0, U'€'}},
        {{compose, key(XKB_KEY_o), key(XKB_KEY_e)}, {0, 0, U'œ'}},
        {{deadCaron, key(XKB_KEY_s)}, {0, U'š'}},
        {{deadDiaeresis, shift, key(XKB_KEY_Y)}, {0, 0, U'Ÿ'}},
        {{deadAcute, deadCircumflex, key(XKB_KEY_e)}, {0, 0, U'ế'}},
    };
    const std::vector<Typing> latin1Only = {
        {{compose, key(XKB_KEY_E), key(XKB_KEY_equal)}, {0, 0, 0}},
        {{deadCaron, key(XKB_KEY_s)}, {0, U's'}},
    };
    const std::vector<Typing> latin9 = {
        {{compose, key(XKB_KEY_C), key(XKB_KEY_equal)}, {0, 0, U'€'}},
        {{compose, key(XKB_KEY_O), key(XKB_KEY_E)}, {0, 0, U'Œ'}},
        {{compose, key(XKB_KEY_o), key(XKB_KEY_e)}, {0, 0, U'œ'}},
        {{compose, key(XKB_KEY_quotedbl), key(XKB_KEY_Y)}, {0, 0, U'Ÿ'}},
        {{deadAcute, key(XKB_KEY_e)}, {0, U'é'}},
    };
    const std::vector<Typing> latin2 = {
        {{deadCaron, key(XKB_KEY_s)}, {0, U'š'}},
        {{deadCaron, key(XKB_KEY_z)}, {0, U'ž'}},
        {{deadCaron, shift, key(XKB_KEY_S)}, {0, 0, U'Š'}},
        {{deadAcute, key(XKB_KEY_c)}, {0, U'ć'}},
    };
    const std::vector<Typing> utf8Spellings = {
        {{compose, key(XKB_KEY_C), key(XKB_KEY_equal)}, {0, 0, U'€'}},
        {{compose, key(XKB_KEY_o), key(XKB_KEY_e)}, {0, 0, U'œ'}},
        {{compose, key(XKB_KEY_c), key(XKB_KEY_s)}, {0, 0, U'š'}},
    };
    const std::pair<std::vector<const char*>, std::vector<Typing>> tables[] = {
        {{"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"}, joined(utf8LocaleTypings, beyondLatin1)},
        {{"en_US.utf-8", "fr_FR.utf-8", "de_DE.UTF8", "C.UTF8", "C.utf8"},
         joined(utf8LocaleTypings, utf8Spellings)},
        {{"C", "POSIX", "de_DE", "xx_YY"}, joined(cLocaleTypings, latin1Only)},
        {{"de_DE@euro", "en_US.ISO-8859-15", "en_US.iso8859-15"}, latin9},
        {{"cs_CZ", "cs_CZ.ISO-8859-2"}, latin2},
    };
    for (const auto& [locales, typings] : tables) {
        for (const char* locale : locales) {
            KeyComposer composer(locale);
            expectTyping(composer, typings, locale);
        }
    }
}

const std::string missingInclude = "include \"/nonexistent/Compose\"\n";
const std::string ownTableAndSequences = "include \"%L\"\n"
                                         "<Multi_key> <q> <q> : \"\xC2\xB6\"\n"
                                         "<Multi_key> <t> <h> : \"th\"\n";

// A file with a line of each kind that the compose compiler cannot read, and lines of
// each kind that it can.
std::string everyKindOfLine() {
    std::string text = missingInclude + "include \"%L\"  # the locale's own\n"
                                        "<Multi_key> <q> <q> : \"\xC2\xB6\"\n"
                                        "include \"%H/more\"\n"
                                        "<Multi_key> <x> <y : \"broken\"\n"
                                        "include \"%S/en_US.UTF-8/Compose\"\n";
    for (int k = 0; k < 12; ++k) text += "<Multi_key> <nosuchkey> <a> : \"a\"\n";
    return text;
}

// The user's compose file takes the place of the locale's table, which it may include
// ("%L"); a sequence that gives several characters gives none, as a key that would type two
// does. The compose compiler refuses a whole file for one line that it cannot read, where
// the X libraries leave out that line: an include of a file that cannot be opened, a line
// that breaks the syntax, more lines with errors than the compiler bears. The other lines
// are kept: includes of the locale's own table, of a file by its path from the home folder
// ("%H") or from X's locale folder ("%S"), and the file's own sequences. A file of which
// no line can be read gives way to the locale's own table, as one that cannot be opened
// does.
TEST_F(KeyComposerTest, TheUsersFileTakesThePlaceOfTheLocalesTable) {
    struct Case {
        const char* what;
        std::string text;
        const char* locale;
        std::vector<Typing> typings;
    };
    const std::vector<Typing> ownSequences = {
        {{compose, key(XKB_KEY_q), key(XKB_KEY_q)}, {0, 0, U'¶'}},
        {{compose, key(XKB_KEY_t), key(XKB_KEY_h), key(XKB_KEY_a)}, {0, 0, 0, U'a'}},
    };
    const std::vector<Typing> everyKindKept = {
        {{deadAcute, key(XKB_KEY_e)}, {0, U'é'}},
        {{compose, key(XKB_KEY_o), key(XKB_KEY_c)}, {0, 0, U'©'}},
        {{compose, key(XKB_KEY_q), key(XKB_KEY_q)}, {0, 0, U'¶'}},
        {{compose, key(XKB_KEY_t), key(XKB_KEY_t)}, {0, 0, U'þ'}},
        {{compose, key(XKB_KEY_o), key(XKB_KEY_e)}, {0, 0, U'œ'}},
    };
    const std::string nothingReadable = "# only this\n" + missingInclude + "\n";
    const Case cases[] = {
        {"a file that compiles", ownTableAndSequences, "en_US.UTF-8",
         joined(ownSequences, utf8LocaleTypings)},
        {"a file that compiles", ownTableAndSequences, "C", joined(ownSequences, cLocaleTypings)},
        {"an include of a missing file", missingInclude + ownTableAndSequences, "en_US.UTF-8",
         joined(ownSequences, utf8LocaleTypings)},
        {"an include of a missing file", missingInclude + ownTableAndSequences, "C",
         joined(ownSequences, cLocaleTypings)},
        {"every kind of line", everyKindOfLine(), "en_US.UTF-8", everyKindKept},
        {"every kind of line", everyKindOfLine(), "C", everyKindKept},
        {"nothing readable", nothingReadable, "en_US.UTF-8", utf8LocaleTypings},
        {"nothing readable", nothingReadable, "C", cLocaleTypings},
    };
    writeFile("more", "<Multi_key> <t> <t> : \"\xC3\xBE\"\n");
    for (const Case& c : cases) {
        writeFile(".XCompose", c.text);
        KeyComposer composer(c.locale);
        expectTyping(composer, c.typings, std::string(c.what) + " in " + c.locale);
    }
}

// Includes are followed as X follows them: "%L" is the locale's own table wherever it is
// included from, a file that includes itself again (through others) is read again at each
// level, up to a hundred levels below the user's file, and of the sequences given more
// than once the last one read counts.
TEST_F(KeyComposerTest, IncludesAreFollowedAsXFollowsThem) {
    struct File {
        std::string name;
        std::string text;
    };
    struct Case {
        const char* what;
        std::vector<File> files;
        const char* locale;
        std::vector<Typing> typings;
    };
    const auto giving = [](const std::string& character) {
        return "<Multi_key> <z> <z> : \"" + character + "\"\n";
    };
    const auto including = [](const std::string& name) { return "include \"%H/" + name + "\"\n"; };
    const Press zz[] = {compose, key(XKB_KEY_z), key(XKB_KEY_z)};
    const auto typingZz = [&](char32_t character) {
        return std::vector<Typing>{{{zz[0], zz[1], zz[2]}, {0, 0, character}}};
    };
    // A chain of files, each giving its own character (U+0100 and on) before it includes
    // the next: the last one read is the deepest.
    std::vector<File> chain = {{".XCompose", including("c0")}};
    for (int k = 0; k <= 120; ++k) {
        std::string character;
        const char32_t point = 0x100 + k;
        character += char(0xC0 | point >> 6);
        character += char(0x80 | (point & 0x3F));
        chain.push_back(
            {"c" + std::to_string(k), giving(character) + including("c" + std::to_string(k + 1))});
    }
    const std::vector<Typing> qq = {{{compose, key(XKB_KEY_q), key(XKB_KEY_q)}, {0, 0, U'¶'}}};
    const std::vector<File> nestedOwnTable = {
        {".XCompose", including("nested")},
        {"nested", "include \"%L\"\n<Multi_key> <q> <q> : \"\xC2\xB6\"\n"}};
    const Case cases[] = {
        {"\"%L\" in a nested include", nestedOwnTable, "C", joined(qq, cLocaleTypings)},
        {"\"%L\" in a nested include", nestedOwnTable, "en_US.UTF-8",
         joined(qq, utf8LocaleTypings)},
        {"\"%L\" in a nested include", nestedOwnTable, "de_DE@euro",
         joined(qq, {{{compose, key(XKB_KEY_C), key(XKB_KEY_equal)}, {0, 0, U'€'}},
                     {{compose, key(XKB_KEY_o), key(XKB_KEY_e)}, {0, 0, U'œ'}}})},
        {"a cycle of includes",
         {{".XCompose",
           "include \"%L\"\n<Multi_key> <x> <x> : \"\xC3\x97\"\n" + including("cycle")},
          {"cycle", "<Multi_key> <y> <y> : \"\xC2\xA5\"\n" + including(".XCompose")}},
         "en_US.UTF-8",
         {{{deadAcute, key(XKB_KEY_e)}, {0, U'é'}},
          {{compose, key(XKB_KEY_o), key(XKB_KEY_c)}, {0, 0, U'©'}},
          {{compose, key(XKB_KEY_x), key(XKB_KEY_x)}, {0, 0, U'×'}},
          {{compose, key(XKB_KEY_y), key(XKB_KEY_y)}, {0, 0, U'¥'}}}},
        {"a cycle of three files giving one sequence",
         {{".XCompose", giving("1") + including("b")},
          {"b", giving("2") + including("c")},
          {"c", giving("3") + including(".XCompose")}},
         "en_US.UTF-8",
         typingZz(U'2')},
        {"a chain deeper than X follows", chain, "en_US.UTF-8", typingZz(char32_t(0x100 + 99))},
    };
    for (const Case& c : cases) {
        for (const File& file : c.files) writeFile(file.name, file.text);
        KeyComposer composer(c.locale);
        expectTyping(composer, c.typings, std::string(c.what) + " in " + c.locale);
    }
}

// The user's file is the first that opens of those that the compose compiler looks for:
// the file that XCOMPOSEFILE names, XCompose in the configuration folder, ~/.XCompose;
// where none opens, the locale's table. Each file here includes a missing file, so that
// only its readable lines count.
TEST_F(KeyComposerTest, TheUsersFileIsTheFirstThatOpensWhereTheCompilerLooks) {
    struct Case {
        const char* named; // the file in the home folder that XCOMPOSEFILE names, if any
        bool inConfig;
        bool inHome;
        char32_t typed; // by Compose with q and q
    };
    const Case cases[] = {
        {"named", true, true, U'¶'},   {"missing", true, true, U'þ'},
        {nullptr, true, true, U'þ'},   {"missing", false, true, U'§'},
        {nullptr, false, true, U'§'},  {"missing", false, false, U'q'},
        {nullptr, false, false, U'q'},
    };
    const auto giving = [](const char* character) {
        return missingInclude + "include \"%L\"\n<Multi_key> <q> <q> : \"" + character + "\"\n";
    };
    writeFile("named", giving("\xC2\xB6"));
    mkdir(homeFolder().append("/config").c_str(), 0700);
    for (const Case& c : cases) {
        placeFile("config/XCompose", c.inConfig, giving("\xC3\xBE"));
        placeFile(".XCompose", c.inHome, giving("\xC2\xA7"));
        if (c.named)
            setenv("XCOMPOSEFILE", homeFolder().append("/").append(c.named).c_str(), 1);
        else
            unsetenv("XCOMPOSEFILE");
        KeyComposer composer("en_US.UTF-8");
        expectTyping(composer,
                     {{{compose, key(XKB_KEY_q), key(XKB_KEY_q)}, {0, 0, c.typed}},
                      {{deadAcute, key(XKB_KEY_e)}, {0, U'é'}}},
                     std::string("XCOMPOSEFILE ") + (c.named ? c.named : "unset") +
                         (c.inConfig ? ", in the configuration folder" : "") +
                         (c.inHome ? ", in the home folder" : ""));
    }
}

// The composer starts building its table as it is made, beside the thread that makes it,
// which goes on at once: the user's file is read before any key is typed, and one that
// takes its time to read (here a pipe, written only once the composer is made) holds up
// nothing but the keys typed before it is read.
TEST_F(KeyComposerTest, BuildsItsTableFromTheStartBesideTheThreadThatMadeIt) {
    const std::string path = homeFolder() + "/.XCompose";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // A hang guard: where the composer would read the pipe in the thread that makes it,
    // an empty file lets it go after a minute.
    std::mutex mutex;
    std::condition_variable changed;
    bool made = false;
    bool letGo = false;
    std::thread guard([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (changed.wait_for(lock, std::chrono::minutes(1), [&] { return made; })) return;
        letGo = true;
        lock.unlock();
        close(open(path.c_str(), O_WRONLY));
    });
    KeyComposer composer("en_US.UTF-8");
    {
        const std::lock_guard<std::mutex> lock(mutex);
        made = true;
    }
    changed.notify_all();
    guard.join();
    ASSERT_FALSE(letGo) << "the composer read the user's file in the thread that made it";
    // The pipe opens for writing once the composer's reader has opened it, with no key
    // typed yet (a composer that never reads it leaves this open waiting, until the test's
    // time runs out).
    const int pipe = open(path.c_str(), O_WRONLY);
    ASSERT_GE(pipe, 0) << std::strerror(errno);
    // The program changes its environment while the build waits for the file: the change
    // waits only while the build reads the environment itself.
    { const TemporaryEnvironmentVariable change("EMBER_TEST_SET_DURING_THE_BUILD", "set"); }
    const std::string text = "include \"%L\"\n<Multi_key> <q> <q> : \"\xC2\xB6\"\n";
    ASSERT_EQ(write(pipe, text.data(), text.size()), ssize_t(text.size()));
    close(pipe);
    expectTyping(composer,
                 {{{compose, key(XKB_KEY_q), key(XKB_KEY_q)}, {0, 0, U'¶'}},
                  {{deadAcute, key(XKB_KEY_e)}, {0, U'é'}}},
                 "a pipe for the user's file");
}

// Where no thread can be started for the build, the composer is made all the same and the
// first key builds its table; one destroyed before any key never builds it (here it would
// wait for ever for a pipe that nobody writes). No thread can be started where each is to
// have a stack larger than the address space holds.
TEST_F(KeyComposerTest, BuildsAtTheFirstKeyWhereNoThreadCanBeStarted) {
    const std::string pipe = homeFolder() + "/.XCompose";
    pthread_attr_t before;
    ASSERT_EQ(pthread_getattr_default_np(&before), 0);
    pthread_attr_t tooLarge;
    pthread_attr_init(&tooLarge);
    ASSERT_EQ(pthread_attr_setstacksize(&tooLarge, std::size_t(-1) - (std::size_t(1) << 20)), 0);
    ASSERT_EQ(pthread_setattr_default_np(&tooLarge), 0);
    bool aThreadStarts = true;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        aThreadStarts = false;
    }
    std::optional<KeyComposer> composer, neverAsked;
    std::string thrown;
    int piped = -1;
    try {
        composer.emplace("en_US.UTF-8");
        piped = mkfifo(pipe.c_str(), 0600);
        neverAsked.emplace("en_US.UTF-8");
    } catch (const std::system_error& error) {
        thrown = error.what();
    }
    pthread_setattr_default_np(&before);
    pthread_attr_destroy(&before);
    pthread_attr_destroy(&tooLarge);
    ASSERT_FALSE(aThreadStarts) << "a thread started all the same";
    ASSERT_EQ(thrown, "");
    ASSERT_EQ(piped, 0);
    neverAsked.reset();
    std::remove(pipe.c_str());
    expectTyping(*composer,
                 {{{compose, key(XKB_KEY_o), key(XKB_KEY_c)}, {0, 0, U'©'}},
                  {{deadAcute, key(XKB_KEY_e)}, {0, U'é'}}},
                 "a table built at the first key");
}

// Without a table every key types what it types alone, a dead key nothing.
TEST_F(KeyComposerTest, WithoutATableKeysTypeTheirOwnCharacters) {
    std::optional<KeyComposer> made;
    {
        // Gone again while the table is built.
        const TemporaryEnvironmentVariable noLocales("XLOCALEDIR", writeFile("nolocales", ""));
        made.emplace("C");
    }
    KeyComposer& composer = *made;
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
