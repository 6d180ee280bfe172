#pragma once

#include "net/multiplay/multiplay_state.h"

#include <cstdint>
#include <string>

// The player records of the multiplay module (MultiplayState's playerList, joinedQueue
// and playerIndex kept in step).

// The known player with the id, or null.
NetPlayer* findNetPlayer(uint32_t id);
// Adds a player learned from the session and queues it to be reported as joined; an id
// that is known already is left alone.
void addRemotePlayer(uint32_t id, const std::string& name);
// Adds a player the program created.
NetPlayer* addLocalPlayer(uint32_t id, const std::string& name);
// Removes every reference to the player and deletes it.
void deleteNetPlayer(NetPlayer* player);
void forgetAllPlayers();
// Adds every player of the session not known yet as a remote player; false when the
// session cannot list them.
bool addSessionPlayers();
