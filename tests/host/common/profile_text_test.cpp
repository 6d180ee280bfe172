/*
 * Checks ProfileText, an INI-style text editor, against expected file text and against itself. A
 * batch setValues must leave exactly the text that one setValue per key leaves. A batch values
 * lookup must match single value lookups. A file of 8-bit non-UTF-8 text must round-trip byte for
 * byte, and its edits must be written in its own encoding. Section and key names match whatever
 * their case, and existing spellings and line endings are kept.
 */
#include "common/profile_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A save sets all the keys of a section at once; the file must come out as if they had been
// set one after the other.
TEST(ProfileText, SettingKeysAtOnceGivesWhatSettingThemInTurnGives) {
    // Each case gives a starting file, the keys set in section S in order, and the exact text
    // wanted. An empty file gets CRLF line endings. A file without a final newline gets one before
    // a new [S]. New keys go after the last key of S and before the blank line that precedes [T].
    // An empty list leaves the text untouched, the missing newline included.
    const struct {
        const char* name;
        const char* fileText;
        // Later entries for the same key in any case replace the value but keep the first spelling
        // written, as Key=2 shows. CR, LF and NUL bytes in a value are dropped.
        std::vector<ProfileText::KeyValue> entries;
        const char* expected;
    } cases[] = {
        {"InPlaceWithTheirSpelling",
         "[s]\r\nVSYNC = old\r\nz=1\r\n",
         {{"Vsync", "new"}, {"Z", "2"}},
         "[s]\r\nVSYNC=new\r\nz=2\r\n"},
        {"NewKeysInTurnBeforeTheGap",
         "[S]\na=1\n\n[T]\n",
         {{"b", "2"}, {"a", "3"}, {"c", "4"}},
         "[S]\na=3\nb=2\nc=4\n\n[T]\n"},
        {"NewSectionAtTheEnd", "[T]\nt=1", {{"a", "1"}, {"b", "2"}}, "[T]\nt=1\n[S]\na=1\nb=2\n"},
        {"ANewKeySetTwiceKeepsOneLine",
         "[S]\r\n",
         {{"Key", "1"}, {"KEY", "2"}, {"x", "3"}},
         "[S]\r\nKey=2\r\nx=3\r\n"},
        {"AKeySetTwiceInANewSection", "", {{"k", "1"}, {"K", "2"}}, "[S]\r\nk=2\r\n"},
        {"FirstOfTwoLinesWins", "[S]\nk=1\nK=2\n", {{"k", "3"}}, "[S]\nk=3\nK=2\n"},
        {"LineBreaksDropped",
         "[S]\n",
         {{"a", "x\r\ny"}, {"b", std::string_view("p\0q", 3)}},
         "[S]\na=xy\nb=pq\n"},
        {"NothingToSet", "[S]\na=1", {}, "[S]\na=1"},
    };
    // Each case starts two fresh ProfileText objects, so neither run sees the other's edits.
    for (const auto& c : cases) {
        ProfileText atOnce(c.fileText);
        atOnce.setValues("S", c.entries);
        EXPECT_EQ(atOnce.content(), c.expected) << c.name;

        ProfileText inTurn(c.fileText);
        for (const auto& entry : c.entries) inTurn.setValue("S", entry.key, entry.value);
        EXPECT_EQ(inTurn.content(), c.expected) << c.name;
    }
}

TEST(ProfileText, ValuesOfManyKeysAreWhatEachKeyReadsAlone) {
    // In [S], the line starting with ; is a comment. "K = 1 " reads as 1 with its spaces trimmed,
    // and the later k=2 is ignored because the first matching line wins. " j =" gives an empty
    // value, and a bare x with no equals sign gives no value. t lives only in [T] and k=0 only in
    // [A], so neither counts for S.
    const ProfileText text("[A]\nk=0\n[S]\n; k=no\nK = 1 \nk=2\n j =\nx\n[T]\nt=3\n");
    const std::vector<std::string_view> keys = {"k", "J", "t", "x", "missing"};
    const std::vector<std::optional<std::string>> expected = {"1", "", std::nullopt, std::nullopt,
                                                              std::nullopt};
    EXPECT_EQ(text.values("s", keys), expected);
    for (std::size_t k = 0; k < keys.size(); ++k)
        EXPECT_EQ(text.value("S", keys[k]), expected[k]) << keys[k];
    // A missing section gives one nullopt per key asked for, not an empty vector.
    EXPECT_EQ(text.values("Missing", keys), std::vector<std::optional<std::string>>(keys.size()));
}

// A file carried over from Windows holds 8-bit text that is not UTF-8. Its names and values
// are its characters, and an edit is written in Windows-1252 with every other byte as it was.
TEST(ProfileText, AWindows1252TextIsReadAsItsCharactersAndWrittenBackInIt) {
    std::string everyHighByte;
    // Every byte from 0x80 through 0xFF goes into a comment line, so the whole high range must
    // survive the round trip untouched.
    for (int byte = 0x80; byte <= 0xFF; ++byte) everyHighByte += static_cast<char>(byte);
    const std::string before = "; " + everyHighByte +
                               "\r\n[Gr\xF6\xDF"
                               "e]\r\nFarb\xE9=rot\r\n[Clock]\r\nSyncServer=zeit.b\xFC"
                               "cher.de\r\n";
    ProfileText text(before);
    EXPECT_EQ(text.encoding(), TextEncoding::Windows1252);
    EXPECT_EQ(text.content(), before);
    // Section names, key names and values come back as the characters written in this source, not
    // as the file's raw bytes.
    EXPECT_EQ(text.sectionNames(), (std::vector<std::string>{"Größe", "Clock"}));
    EXPECT_EQ(text.value("Größe", "Farbé"), "rot");
    EXPECT_EQ(text.value("Clock", "SyncServer"), "zeit.bücher.de");

    // Both added characters can be written in the file's encoding, so nothing is reported. Only
    // the SyncServer line changes, and the comment full of high bytes stays as it was.
    text.setValue("Clock", "SyncServer", "zeit.bücher.de€ü");
    EXPECT_EQ(text.firstCharacterNotHeld(), std::nullopt);
    std::string after = before;
    after.replace(after.find("SyncServer="), std::string::npos,
                  "SyncServer=zeit.b\xFC"
                  "cher.de\x80\xFC\r\n");
    EXPECT_EQ(text.content(), after);

    // A character the encoding cannot hold is reported by firstCharacterNotHeld. What lands in the
    // text for it is not checked here.
    text.setValue("Clock", "SyncServer", "zeit.bőcher.de");
    EXPECT_EQ(text.firstCharacterNotHeld(), U'ő');
}

} // namespace
