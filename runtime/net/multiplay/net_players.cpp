/*
 * Keeps the player records in step: playerList owns each NetPlayer, joinedQueue points at remote
 * players not yet reported, and playerIndex is an id lookup rebuilt lazily. Each change to
 * playerList clears the index, so the next findNetPlayer rebuilds it.
 */
#include "net/multiplay/net_players.h"

#include <algorithm>
#include <vector>

NetPlayer* findNetPlayer(uint32_t id) {
    // The index is rebuilt from playerList when it is empty; with no players it stays empty and is
    // rescanned on every call.
    if (multiplay.playerIndex.empty())
        for (const auto& player : multiplay.playerList)
            multiplay.playerIndex[static_cast<uint32_t>(player->id)] = player.get();
    const auto found = multiplay.playerIndex.find(id);
    return found == multiplay.playerIndex.end() ? nullptr : found->second;
}

void addRemotePlayer(uint32_t id, const std::string& name) {
    // A player already known, e.g. listed by addSessionPlayers and then announced by the session,
    // is not added twice.
    if (findNetPlayer(id)) return;
    auto player = std::make_unique<NetPlayer>();
    player->id = static_cast<int>(id);
    player->name = name;
    player->remote = true;
    multiplay.joinedQueue.push_back(player.get());
    multiplay.playerList.push_back(std::move(player));
    multiplay.playerIndex.clear();
}

NetPlayer* addLocalPlayer(uint32_t id, const std::string& name) {
    auto player = std::make_unique<NetPlayer>();
    player->id = static_cast<int>(id);
    player->name = name;
    multiplay.playerList.push_back(std::move(player));
    multiplay.playerIndex.clear();
    return multiplay.playerList.back().get();
}

void deleteNetPlayer(NetPlayer* player) {
    auto& queue = multiplay.joinedQueue;
    // The queue holds raw pointers, so they are removed before the owning entry frees the player.
    queue.erase(std::remove(queue.begin(), queue.end(), player), queue.end());
    auto& list = multiplay.playerList;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [player](const auto& entry) { return entry.get() == player; }),
               list.end());
    multiplay.playerIndex.clear();
}

void forgetAllPlayers() {
    while (!multiplay.playerList.empty()) deleteNetPlayer(multiplay.playerList.back().get());
    multiplay.joinedQueue.clear();
    multiplay.playerIndex.clear();
}

bool addSessionPlayers() {
    std::vector<SessionPlayer> players;
    if (!multiplay.session->listPlayers(players)) return false;
    for (const SessionPlayer& player : players) addRemotePlayer(player.id, player.name);
    return true;
}
