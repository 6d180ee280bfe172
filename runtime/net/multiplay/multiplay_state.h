#pragma once

#include "net/multiplay/multiplay_module.h"
#include "platform/sessions/session.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A player that the program knows of: one it created (remote false) or one it learned
// of from the session.
struct NetPlayer {
    int id = 0;
    std::string name;
    bool remote = false;
};

// What RecvNetMsg found last; NetMsgType, NetMsgFrom, NetMsgTo and NetMsgData read it.
struct LastNetMsg {
    int type = 0;
    int from = -1;
    int to = 0;
    std::string data;
};

// What the multiplay module keeps for a run.
struct MultiplayState {
    // A game is started exactly while this is open.
    std::unique_ptr<Session> session;
    // Every known player in order of arrival; owns them.
    std::vector<std::unique_ptr<NetPlayer>> playerList;
    // Remote players not yet reported as joined, oldest first.
    std::deque<NetPlayer*> joinedQueue;
    // Lookup by id, emptied whenever playerList changes and rebuilt on the next lookup.
    std::map<uint32_t, NetPlayer*> playerIndex;
    bool isHost = false;
    // Both buffers only grow; their sizes are their capacities.
    std::vector<uint8_t> sendBuffer;
    std::vector<uint8_t> recvBuffer;
    LastNetMsg last;
    MultiplayWindowHooks hooks{};
};

extern MultiplayState multiplay;
