/*
 * Owns the module's single MultiplayState: create replaces it with a fresh state holding the
 * window hooks and 1024-byte buffers, and destroy closes any session, drops every player and
 * releases both buffers.
 */
#include "net/multiplay/multiplay_module.h"

#include "net/multiplay/multiplay_state.h"
#include "net/multiplay/net_players.h"

#include <cstddef>

MultiplayState multiplay;

namespace {

constexpr size_t messageBufferSize = 1024;

} // namespace

bool multiplay_create(MultiplayWindowHooks hooks) {
    multiplay = MultiplayState{};
    multiplay.hooks = hooks;
    multiplay.sendBuffer.assign(messageBufferSize, 0);
    multiplay.recvBuffer.assign(messageBufferSize, 0);
    return true;
}

bool multiplay_destroy() {
    multiplay.session.reset();
    forgetAllPlayers();
    multiplay.sendBuffer = {};
    multiplay.recvBuffer = {};
    return true;
}
