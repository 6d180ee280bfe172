#include "platform/input/keymap_key_codes.h"
#include "platform/window/scan_codes.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keymaps compiled from the system's keyboard descriptions, as an X server compiles its own.
class Keymaps : public ::testing::Test {
protected:
    // The descriptions of the usual symbols name some keys that other key code sets lack.
    Keymaps() { xkb_context_set_log_level(context_, XKB_LOG_LEVEL_CRITICAL); }
    ~Keymaps() override {
        for (xkb_keymap* keymap : keymaps_) xkb_keymap_unref(keymap);
        xkb_context_unref(context_);
    }

    // The evdev key codes (an X server's on Linux) with a layout and options.
    KeymapKeyCodes evdev(const char* layout, const char* options = "") {
        const xkb_rule_names names = {"evdev", "pc105", layout, "", options};
        return codesOf(xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }

    // Another set of key codes, as X servers of other systems and older ones number keys.
    KeymapKeyCodes xfree86() {
        const std::string keymap = "xkb_keymap { xkb_keycodes { include \"xfree86\" };"
                                   " xkb_types { include \"complete\" };"
                                   " xkb_compat { include \"complete\" };"
                                   " xkb_symbols { include \"pc+us\" }; };";
        return codesOf(xkb_keymap_new_from_string(
            context_, keymap.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }

private:
    KeymapKeyCodes codesOf(xkb_keymap* keymap) {
        EXPECT_NE(keymap, nullptr);
        if (keymap) keymaps_.push_back(keymap);
        KeymapKeyCodes codes;
        codes.read(keymap);
        return codes;
    }

    xkb_context* context_ = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    std::vector<xkb_keymap*> keymaps_;
};

using KeyCases = std::map<unsigned, int>;

void expectCodes(const KeymapKeyCodes& codes, const KeyCases& cases) {
    for (const auto& [key, code] : cases) EXPECT_EQ(codes.code(key), code) << "X key " << key;
}

// Under the evdev key codes every key reads as its place, as the kernel's key numbers (the X
// key codes less 8) give it.
TEST_F(Keymaps, EvdevKeysReadAsTheirPlaces) {
    const KeymapKeyCodes codes = evdev("us");
    for (unsigned key = 0; key < 256; ++key) {
        const KeyScanCode place = scanCodeOfServerKey(key);
        if (!place.code) continue;
        EXPECT_EQ(codes.code(key), place.code + (place.extended ? 128 : 0)) << "X key " << key;
    }
    expectCodes(codes, {{151, 227}, {150, 223}, {124, 222}, {111, 200}, {135, 221}});
}

// The places by name, under another set of key codes: arrows, Pause, Menu, the keypad.
TEST_F(Keymaps, KeysReadAsTheirPlacesUnderAnySetOfKeyCodes) {
    expectCodes(xfree86(),
                {{9, 1},     {38, 30},   {98, 200},  {104, 208}, {100, 203}, {102, 205}, {110, 197},
                 {117, 221}, {108, 156}, {109, 157}, {113, 184}, {115, 219}, {116, 220}, {111, 183},
                 {97, 199},  {103, 207}, {99, 201},  {105, 209}, {106, 210}, {107, 211}, {112, 181},
                 {63, 55},   {91, 83},   {118, 100}, {126, 141}});
}

// Keys that a keymap makes another key's part read as that key; Escape and the modifiers
// that options move read where the options put them.
TEST_F(Keymaps, KeysReadAsTheKeysTheyActAs) {
    const struct {
        const char* layout;
        const char* options;
        KeyCases cases;
    } keymaps[] = {
        {"us", "ctrl:nocaps", {{66, 29}, {37, 29}}},
        {"us", "ctrl:swapcaps", {{66, 29}, {37, 58}}},
        {"us", "caps:ctrl_modifier", {{66, 29}, {37, 29}}},
        {"us", "caps:shiftlock", {{66, 58}, {50, 42}}},
        {"us", "ctrl:lctrl_meta", {{37, 56}, {64, 56}}},
        {"us", "ctrl:swap_lalt_lctl", {{64, 29}, {37, 56}}},
        {"us", "altwin:swap_alt_win", {{64, 219}, {133, 56}}},
        {"us", "caps:swapescape", {{66, 1}, {9, 58}}},
        {"de", "lv3:ralt_alt,lv3:caps_switch", {{66, 184}, {108, 184}}},
    };
    for (const auto& keymap : keymaps) {
        SCOPED_TRACE(std::string(keymap.layout) + " " + keymap.options);
        expectCodes(evdev(keymap.layout, keymap.options), keymap.cases);
    }
}

// The key whose character a code gives: the one that reads as the code, at the code's own
// place where two do.
TEST_F(Keymaps, ACodeStandsForAKeyThatReadsAsIt) {
    const struct {
        const char* options;
        std::pair<int, unsigned> codeAndKey[3];
    } keymaps[] = {
        {"", {{1, 9}, {58, 66}, {30, 38}}},
        {"caps:swapescape", {{1, 66}, {58, 9}, {30, 38}}},
        {"ctrl:nocaps", {{29, 37}, {58, 0}, {30, 38}}},
        {"ctrl:swapcaps", {{29, 66}, {58, 37}, {30, 38}}},
        {"caps:ctrl_modifier", {{29, 37}, {58, 0}, {30, 38}}},
    };
    for (const auto& keymap : keymaps) {
        SCOPED_TRACE(keymap.options);
        const KeymapKeyCodes codes = evdev("us", keymap.options);
        for (const auto& [code, key] : keymap.codeAndKey)
            EXPECT_EQ(codes.keyReadingAs(code), key) << "code " << code;
    }
}

TEST_F(Keymaps, NoKeymapHasNoCodes) {
    KeymapKeyCodes codes;
    codes.read(nullptr);
    for (const unsigned key : {0u, 9u, 38u, 255u, 256u, 100000u}) EXPECT_EQ(codes.code(key), 0);
    EXPECT_EQ(codes.keyReadingAs(30), 0u);
}

} // namespace
