#pragma once

#include <enet/enet.h>

// Which links the peer at the other end closed itself. ENet tells of a link that timed
// out as of one whose other end sent a disconnection with the data 0, but the two are not
// alike: a link that timed out failed (the path may have broken, at both ends), while one
// that the other end closed was its own doing. Each datagram that an endpoint receives is
// read before ENet takes it, and a link whose peer sent a disconnection on it is noted.

// Reads the endpoint's datagram as it has just come in (its intercept calls this).
void noteDisconnection(ENetHost* endpoint);

// Whether the peer at the other end of the link had sent a disconnection on it; forgets
// the note. Called as ENet tells of the link's end, and whenever the link is given up or
// another connection takes its place.
bool takeClosedByOtherEnd(ENetPeer* link);

// Forgets the notes of every link of the endpoint, which starts anew.
void forgetClosedLinks(ENetHost* endpoint);
