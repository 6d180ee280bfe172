/*
 * Tests that SDL scancodes and X server key codes both map, through scanCodeOfKey and
 * scanCodeOfServerKey, to one engine number: the code, plus 128 when the key is extended. Chosen
 * keys are checked against their expected numbers, and inputs with no mapping or out of range must
 * give zero. No two inputs may share a number. The X table must also give exactly the numbers the
 * SDL table gives, plus 227.
 */
#include "platform/window/scan_codes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Folds the extended flag into one integer. Right control is code 29 and extended, so it gives 29
// + 128 = 157, while left control gives plain 29.
int engineCode(KeyScanCode scan) { return scan.code + (scan.extended ? 128 : 0); }

// Takes an int rather than SDL_Scancode so the tests can pass -1 and values past the table.
int engineKeyCode(int sdlScancode) { return engineCode(scanCodeOfKey(sdlScancode)); }

int serverKeyCode(unsigned xKeyCode) { return engineCode(scanCodeOfServerKey(xKeyCode)); }

TEST(ScanCodes, GiveTheEngineKeyCodes) {
    // Each pair is an SDL scancode and the engine number expected for it. The extended keys are
    // the ones at 128 or above, such as right alt at 184 = 56 + 128.
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_A, 30},       {SDL_SCANCODE_F1, 59},
        {SDL_SCANCODE_LSHIFT, 42},     {SDL_SCANCODE_RSHIFT, 54},  {SDL_SCANCODE_LCTRL, 29},
        {SDL_SCANCODE_RCTRL, 157},     {SDL_SCANCODE_LALT, 56},    {SDL_SCANCODE_RALT, 184},
        {SDL_SCANCODE_HOME, 199},      {SDL_SCANCODE_END, 207},    {SDL_SCANCODE_INSERT, 210},
        {SDL_SCANCODE_DELETE, 211},    {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_PAGEDOWN, 209},
        {SDL_SCANCODE_UP, 200},        {SDL_SCANCODE_DOWN, 208},   {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_LEFT, 203},      {SDL_SCANCODE_RETURN, 28},  {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_SLASH, 53},   {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_F12, 88},        {SDL_SCANCODE_PAUSE, 197},  {SDL_SCANCODE_LGUI, 219},
    };
    // The failure message names the key, not only its number.
    for (const auto& [key, code] : cases)
        EXPECT_EQ(engineKeyCode(key), code) << SDL_GetScancodeName(key);
}

TEST(ScanCodes, KeysWithoutACodeGiveZero) {
    // Covers -1, SDL_NUM_SCANCODES and 100000 as well as keys SDL knows, so lookups outside the
    // table must answer zero.
    for (const int key :
         {int(SDL_SCANCODE_UNKNOWN), int(SDL_SCANCODE_F24), -1, int(SDL_NUM_SCANCODES), 100000})
        EXPECT_EQ(engineKeyCode(key), 0) << key;
}

TEST(ScanCodes, NoTwoKeysShareACode) {
    std::map<int, int> keyOfCode;
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
        const int code = engineKeyCode(key);
        // Zero means the key has no code, so it takes part in no collision.
        if (!code) continue;
        // The flag adds 128, so every code must stay below 256.
        EXPECT_LT(code, 256);
        // Two names for the one mute key.
        if (key == SDL_SCANCODE_MUTE) continue;
        // fresh is false when the number was already claimed, and entry then holds the first key
        // that claimed it.
        const auto [entry, fresh] = keyOfCode.emplace(code, key);
        EXPECT_TRUE(fresh) << SDL_GetScancodeName(SDL_Scancode(key)) << " and "
                           << SDL_GetScancodeName(SDL_Scancode(entry->second)) << " both give "
                           << code;
    }
}

// X key codes are the kernel's key numbers plus 8.
TEST(ServerScanCodes, GiveTheEngineKeyCodesByPlace) {
    // Each pair is an X key code and its engine number. For example 9 gives 1, the same number
    // SDL's escape gets above, and 38 gives 30, as SDL_SCANCODE_A does.
    const std::pair<unsigned, int> cases[] = {
        {9, 1},     {10, 2},    {38, 30},   {50, 42},   {62, 54},   {37, 29},   {105, 157},
        {64, 56},   {108, 184}, {133, 219}, {134, 220}, {135, 221}, {66, 58},   {67, 59},
        {95, 87},   {96, 88},   {91, 83},   {129, 126}, {104, 156}, {106, 181}, {63, 55},
        {82, 74},   {86, 78},   {107, 183}, {127, 197}, {110, 199}, {111, 200}, {112, 201},
        {113, 203}, {114, 205}, {115, 207}, {116, 208}, {117, 209}, {118, 210}, {119, 211},
        {94, 86},   {97, 115},  {132, 125}, {125, 141}, {191, 100}, {23, 15},   {36, 28},
        {150, 223}, {151, 227},
    };
    for (const auto& [key, code] : cases) EXPECT_EQ(serverKeyCode(key), code) << key;
}

TEST(ServerScanCodes, KeysWithoutACodeGiveZero) {
    // Covers 0 and 8, below the first key, and 256 and 100000, past the range.
    for (const unsigned key : {0u, 8u, 92u, 202u, 255u, 256u, 100000u})
        EXPECT_EQ(serverKeyCode(key), 0) << key;
}

TEST(ServerScanCodes, NoTwoKeysShareACodeAndSdlsKeysHaveTheirCodes) {
    std::map<int, unsigned> keyOfCode;
    // Walks every X key code below 256 and keeps the first key for each number.
    for (unsigned key = 0; key < 256; ++key) {
        const int code = serverKeyCode(key);
        if (!code) continue;
        const auto [entry, fresh] = keyOfCode.emplace(code, key);
        EXPECT_TRUE(fresh) << key << " and " << entry->second << " both give " << code;
    }
    // SDL has no scancode for the Wake key.
    std::set<int> codes = {227};
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key)
        if (const int code = engineKeyCode(key)) codes.insert(code);
    // Each number SDL gives must come from exactly one X key.
    for (const int code : codes) EXPECT_EQ(keyOfCode.count(code), 1u) << code;
    // Equal sizes mean X gives no number beyond SDL's and 227.
    EXPECT_EQ(keyOfCode.size(), codes.size());
}

} // namespace
