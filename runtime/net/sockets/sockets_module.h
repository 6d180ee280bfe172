#pragma once

#include "core/boundary/command_registry.h"

// The window object lives above the sockets: AcceptTCPStream pumps its messages once
// through this, which returns false once the run must end.
using MessagePump = bool (*)();

// Starts a run with no sockets and the initial time-outs; always succeeds.
bool sockets_create(MessagePump pump);
// Closes every socket the program left open: UDP streams, then TCP streams, then
// servers (by then their accepted streams are gone).
bool sockets_destroy();
void sockets_register(RegisterSymbol callback);
