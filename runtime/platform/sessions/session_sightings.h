#pragma once

#include <enet/enet.h>

// Where this process has lately known a game to be. While a game's host changes, the
// session port at its address can be free for a moment: the host that leaves closes it
// once its leaving is over, and the one that takes over binds it after that. A finder
// that the machine refuses at such a port asks on rather than take the refusal for
// "nothing there".

// A finder had a game's description from the address.
void noteSessionAt(const ENetAddress& address);
// A session of this process has just closed its endpoint at the port of this machine.
void noteSessionPortClosed(enet_uint16 port);
// Whether a game was known at the address, or at its port where the address is this
// machine's, within the last few seconds.
bool sessionSeenLately(const ENetAddress& address);
