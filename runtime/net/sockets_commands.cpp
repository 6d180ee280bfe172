#include "net/sockets_commands.h"

#include "net/socket_timeouts.h"

SocketTimeouts socketTimeouts;

bool sockets_create() {
    // Sockets need no start-up here; the time-outs start as every run expects them.
    socketTimeouts = SocketTimeouts{};
    return true;
}

bool sockets_destroy() { return true; }

void sockets_register(RegisterSymbol) {}
