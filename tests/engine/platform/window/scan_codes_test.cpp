#include "platform/window/scan_codes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

namespace {

int engineKeyCode(int sdlScancode) {
    const KeyScanCode scan = scanCodeOfKey(sdlScancode);
    return scan.code + (scan.extended ? 128 : 0);
}

TEST(ScanCodes, GiveTheEngineKeyCodes) {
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
    for (const auto& [key, code] : cases)
        EXPECT_EQ(engineKeyCode(key), code) << SDL_GetScancodeName(key);
}

TEST(ScanCodes, KeysWithoutACodeGiveZero) {
    for (const int key :
         {int(SDL_SCANCODE_UNKNOWN), int(SDL_SCANCODE_F24), -1, int(SDL_NUM_SCANCODES), 100000})
        EXPECT_EQ(engineKeyCode(key), 0) << key;
}

TEST(ScanCodes, NoTwoKeysShareACode) {
    std::map<int, int> keyOfCode;
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
        const int code = engineKeyCode(key);
        if (!code) continue;
        EXPECT_LT(code, 256);
        // Two names for the one mute key.
        if (key == SDL_SCANCODE_MUTE) continue;
        const auto [entry, fresh] = keyOfCode.emplace(code, key);
        EXPECT_TRUE(fresh) << SDL_GetScancodeName(SDL_Scancode(key)) << " and "
                           << SDL_GetScancodeName(SDL_Scancode(entry->second)) << " both give "
                           << code;
    }
}

} // namespace
