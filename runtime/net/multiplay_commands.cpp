/*
 * Keeps one module-wide pair of message buffers: create resets the state and sizes both buffers to
 * messageBufferSize zero bytes, destroy drops them, and registration adds no commands.
 */
#include "net/multiplay_commands.h"

#include <cstddef>
#include <vector>

namespace {

constexpr size_t messageBufferSize = 1024;

// The module's game state; a run starts with none.
struct MultiplayState {
    std::vector<char> receiveBuffer;
    std::vector<char> sendBuffer;
};

MultiplayState state;

} // namespace

bool multiplay_create() {
    // Resetting first drops the buffers of any earlier run before new ones are sized.
    state = MultiplayState{};
    state.receiveBuffer.assign(messageBufferSize, 0);
    state.sendBuffer.assign(messageBufferSize, 0);
    return true;
}

bool multiplay_destroy() {
    state = MultiplayState{};
    return true;
}

void multiplay_register(RegisterSymbol) {}
