/*
 * Checks the table of keys that settingKeys() returns. Keys must come grouped by section in
 * kSections order, with a fixed count per section. Names must be unique within a section whatever
 * their case, and each default text must fit its value form. The save order and saved spellings
 * may differ from the load ones in just two places. The lookups settingKey and keyIndex must match
 * names exactly and throw std::out_of_range otherwise.
 */
#include "common/settings_keys.h"

#include "common/text_utils.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace settings;

namespace {

TEST(SettingsKeys, SectionsHoldTheirKeysInFileOrder) {
    // These counts add up to 256 keys in all.
    const std::map<Section, int> expectedCounts = {{Section::General, 30}, {Section::Camera, 14},
                                                   {Section::Cube, 39},    {Section::Lights, 45},
                                                   {Section::Tunnel, 41},  {Section::Textures, 56},
                                                   {Section::Clock, 24},   {Section::Themes, 7}};
    std::map<Section, int> counts;
    std::size_t sectionAt = 0;
    for (const SettingKey& key : settingKeys()) {
        while (sectionAt < kSections.size() && kSections[sectionAt] != key.section) ++sectionAt;
        ASSERT_LT(sectionAt, kSections.size()) << key.name << " out of section order";
        ++counts[key.section];
    }
    EXPECT_EQ(counts, expectedCounts);
}

TEST(SettingsKeys, NamesAreUniqueWithinASectionWhateverTheirCase) {
    const auto& keys = settingKeys();
    // Compares each pair once, since j starts past i, and reports the first name of any pair that
    // clashes within a section.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(keys[i].section == keys[j].section &&
                         equalsIgnoringCase(keys[i].name, keys[j].name))
                << keys[i].name;
}

TEST(SettingsKeys, DefaultsAreOfTheirKeysForm) {
    for (const SettingKey& key : settingKeys()) {
        const std::string text = key.defaultText;
        SCOPED_TRACE(std::string(sectionName(key.section)) + "/" + key.name);
        // An Integer default is any run of digits, so a sign or decimal point fails. A Colour
        // default must also be at most 255. A Name default must appear in the key's own list of
        // names.
        switch (key.form) {
        case ValueForm::Switch: EXPECT_TRUE(text == "True" || text == "False"); break;
        case ValueForm::Integer:
            EXPECT_TRUE(!text.empty() && std::all_of(text.begin(), text.end(), ::isdigit));
            break;
        case ValueForm::Colour:
            EXPECT_TRUE(!text.empty() && std::all_of(text.begin(), text.end(), ::isdigit) &&
                        std::stoi(text) <= 255);
            break;
        case ValueForm::Name:
            ASSERT_NE(key.names, nullptr);
            EXPECT_NE(std::find(key.names->begin(), key.names->end(), text), key.names->end());
            break;
        case ValueForm::Folder:
        case ValueForm::Picture:
        case ValueForm::HostName: EXPECT_FALSE(text.empty()); break;
        }
        // A names list must exist exactly for Name keys. A missing list on a Name key already
        // ended the test at the ASSERT_NE above.
        EXPECT_EQ(key.names != nullptr, key.form == ValueForm::Name);
    }
}

TEST(SettingsKeys, RandomLightDefaultsAreTheOppositeOfFixedLight) {
    // For each of the three lights, the FixedLight and RandomLight defaults must differ.
    for (const char* light : {"Ambient", "Spot1", "Spot2"}) {
        const std::string fixed =
            settingKey(Section::Lights, std::string(light) + "FixedLight").defaultText;
        const std::string random =
            settingKey(Section::Lights, std::string(light) + "RandomLight").defaultText;
        EXPECT_NE(fixed, random) << light;
    }
}

TEST(SettingsKeys, SaveDiffersFromLoadOnlyInVSyncAndClockZoom) {
    const auto& keys = settingKeys();
    const std::vector<std::size_t> order = saveOrder();
    ASSERT_EQ(order.size(), kKeyCount);
    const std::size_t zoom = keyIndex(Section::Clock, "Zoom");
    const std::size_t showInImageFiles = keyIndex(Section::Clock, "ShowInImageFiles");
    // Zoom must sit directly after ShowInImageFiles in load order, so the save order is a swap of
    // two neighbours. With ShowInImageFiles at index n, order[n] is n+1 and order[n+1] is n; every
    // other position maps to itself.
    ASSERT_EQ(showInImageFiles + 1, zoom) << "loaded ShowInImageFiles first";
    for (std::size_t at = 0; at < order.size(); ++at) {
        if (at == showInImageFiles)
            EXPECT_EQ(order[at], zoom);
        else if (at == zoom)
            EXPECT_EQ(order[at], showInImageFiles);
        else
            EXPECT_EQ(order[at], at);
        const SettingKey& key = keys[at];
        // Only General/Vsync is written under another spelling, VSync. Every other key saves under
        // its load name.
        if (key.section == Section::General && std::string(key.name) == "Vsync")
            EXPECT_STREQ(key.savedAs, "VSync");
        else
            EXPECT_STREQ(key.savedAs, key.name);
    }
}

TEST(SettingsKeys, LookupByNameIsExact) {
    EXPECT_STREQ(settingKey(Section::Themes, "Dir").defaultText,
                 "c:\\program files\\kaleidon\\themes");
    // AA is the first key and Themes/NameAlert the last. Zoom exists only in Clock, and lookups
    // are case-sensitive, so both the General/Zoom and aa lookups throw.
    EXPECT_EQ(keyIndex(Section::General, "AA"), 0u);
    EXPECT_EQ(keyIndex(Section::Themes, "NameAlert"), kKeyCount - 1);
    EXPECT_THROW(keyIndex(Section::General, "Zoom"), std::out_of_range);
    EXPECT_THROW(keyIndex(Section::General, "aa"), std::out_of_range);
}

} // namespace
