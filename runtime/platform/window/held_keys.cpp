/*
 * Counts an engine code as down while any physical key that went down as it is held, or while
 * SDL's events hold it; isDown combines the two. Server presses and releases fill serverKeyCodes_,
 * indexed by X key code. SDL's events fill heldBySdl_. letUpSeen_ lets pressKey tell a true
 * auto-repeat from a press that comes right after a release.
 */
#include "platform/window/held_keys.h"

#include <algorithm>
#include <bitset>
#include <utility>

HeldKeys::HeldKeys() { serverKeyCodes_.fill(notHeld); }

bool HeldKeys::isDown(int code) const {
    return heldBySdl_[code] ||
           std::find(serverKeyCodes_.begin(), serverKeyCodes_.end(), code) != serverKeyCodes_.end();
}

KeyChange HeldKeys::pressServerKey(unsigned xKeyCode, int code) {
    if (xKeyCode >= serverKeyCodes_.size() || code < 0 || code >= codeCount) return {};
    int& heldAs = serverKeyCodes_[xKeyCode];
    // A key held since before the focus came only auto-repeats, so nothing goes down for it.
    if (heldAs == heldUnpressed) return {code, KeyChange::repeat};
    // Already down: the repeat names the code the key went down as, even if the key reads as
    // another code now.
    if (heldAs != notHeld) return {heldAs, KeyChange::repeat};
    heldAs = code;
    letUpSeen_[code] = false;
    return {code, KeyChange::down};
}

KeyChange HeldKeys::releaseServerKey(unsigned xKeyCode, int code) {
    if (xKeyCode >= serverKeyCodes_.size() || code < 0 || code >= codeCount) return {};
    const int heldAs = std::exchange(serverKeyCodes_[xKeyCode], notHeld);
    // A key that went down for the window lets up what it went down as. For example, a key down as
    // 30 that reads as 40 now lets 30 up.
    if (heldAs >= 0) code = heldAs;
    letUpSeen_[code] = true;
    if (heldAs < 0) {
        // Held since before the focus came, or not at all: only SDL's events can have
        // brought the code down.
        if (!heldBySdl_[code]) return {};
        heldBySdl_[code] = false;
    }
    return isDown(code) ? KeyChange{} : KeyChange{code, KeyChange::up};
}

KeyChange HeldKeys::pressKey(int code, bool repeat) {
    if (code < 0 || code >= codeCount) return {};
    // SDL's repeat flag counts only while no release has come since the code last went down.
    const bool already = isDown(code) || (repeat && !letUpSeen_[code]);
    heldBySdl_[code] = true;
    letUpSeen_[code] = false;
    return {code, already ? KeyChange::repeat : KeyChange::down};
}

KeyChange HeldKeys::releaseKey(int code) {
    if (code < 0 || code >= codeCount) return {};
    heldBySdl_[code] = false;
    letUpSeen_[code] = true;
    return isDown(code) ? KeyChange{} : KeyChange{code, KeyChange::up};
}

std::vector<int> HeldKeys::releaseAll() {
    std::vector<int> codes;
    for (int code = 0; code < codeCount; ++code)
        if (isDown(code)) codes.push_back(code);
    serverKeyCodes_.fill(notHeld);
    heldBySdl_.fill(false);
    letUpSeen_.fill(false);
    return codes;
}

std::vector<int> HeldKeys::heldOnServer(const std::bitset<256>& held) {
    std::bitset<codeCount> released;
    for (std::size_t key = 0; key < serverKeyCodes_.size(); ++key) {
        int& heldAs = serverKeyCodes_[key];
        if (held[key]) {
            if (heldAs == notHeld) heldAs = heldUnpressed;
            continue;
        }
        if (heldAs >= 0) {
            released[heldAs] = true;
            letUpSeen_[heldAs] = true;
        }
        heldAs = notHeld;
    }
    std::vector<int> codes;
    for (int code = 0; code < codeCount; ++code)
        if (released[code] && !isDown(code)) codes.push_back(code);
    return codes;
}

bool HeldKeys::heldThroughSdl(int code) const {
    return code >= 0 && code < codeCount && heldBySdl_[code];
}

std::vector<HeldServerKey> HeldKeys::serverKeysDown() const {
    std::vector<HeldServerKey> keys;
    for (unsigned key = 0; key < serverKeyCodes_.size(); ++key)
        if (serverKeyCodes_[key] >= 0) keys.push_back({key, serverKeyCodes_[key]});
    return keys;
}
