#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/ex.h"
#include "core/strings/runtime_string.h"
#include "net/multiplay/multiplay_module.h"
#include "net/multiplay/multiplay_state.h"
#include "net/multiplay/net_players.h"
#include "net/multiplay/session_back_end.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A payload: the sending player (4 bytes), the receiving player (4 bytes, 0 for all),
// the type's low byte, then the message; little-endian, no padding.
constexpr size_t netMsgHeaderSize = 9;

// Types that RecvNetMsg reports for the session's own events.
constexpr int playerJoined = 100;
constexpr int playerLeft = 101;
constexpr int becameHost = 102;
constexpr int sessionLost = 200;

bool gameStarted() { return multiplay.session != nullptr; }

// Both checks run with or without a debugger.
void requireNoGame() {
    if (gameStarted()) raiseRuntimeError("Multiplayer game already started");
}

void requireGame() {
    if (!gameStarted()) raiseRuntimeError("Multiplayer game not started");
}

void writeInt(uint8_t* at, int value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

int readInt(const uint8_t* at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int>(value);
}

// Takes over the session that a start command opened (result 1 or 2), with every player
// already in it queued as joined.
int takeOverSession(int result) {
    forgetAllPlayers();
    if (result == 0) return 0;
    if (!addSessionPlayers()) {
        multiplay.session.reset();
        return 0;
    }
    multiplay.isHost = result == 2;
    return result;
}

int StartNetGame() {
    requireNoGame();
    multiplay.hooks.pump();
    int result = sessionBackEnd().runDialog(multiplay.session);
    if ((result != 1 && result != 2) || !multiplay.session) result = 0;
    if (result == 0) multiplay.session.reset();
    multiplay.hooks.requestRun();
    multiplay.hooks.pump();
    return takeOverSession(result);
}

int HostNetGame(RuntimeString* gameNameText) {
    const std::string gameName = take(gameNameText);
    requireNoGame();
    multiplay.session = sessionBackEnd().hostSession(gameName);
    return takeOverSession(multiplay.session ? 2 : 0);
}

int JoinNetGame(RuntimeString* gameNameText, RuntimeString* addressText) {
    const std::string gameName = take(gameNameText);
    const std::string address = take(addressText);
    requireNoGame();
    multiplay.session = sessionBackEnd().joinSession(gameName, address);
    return takeOverSession(multiplay.session ? 1 : 0);
}

void StopNetGame() {
    multiplay.session.reset();
    forgetAllPlayers();
}

// The player keeps the name as the session carries it to every other peer.
int CreateNetPlayer(RuntimeString* nameText) {
    const std::string name = carriedName(take(nameText));
    requireGame();
    uint32_t id;
    if (!multiplay.session->createPlayer(name, id)) return 0;
    NetPlayer* player = addLocalPlayer(id, name);
    if (multiplay.playerList.size() == 1 && !addSessionPlayers()) {
        multiplay.session->destroyPlayer(id);
        deleteNetPlayer(player);
        return 0;
    }
    return static_cast<int>(id);
}

void DeleteNetPlayer(int id) {
    requireGame();
    NetPlayer* player = findNetPlayer(static_cast<uint32_t>(id));
    if (!player) return;
    multiplay.session->destroyPlayer(static_cast<uint32_t>(id));
    deleteNetPlayer(player);
}

RuntimeString* NetPlayerName(int id) {
    if (id == 0) return new RuntimeString("<all>");
    const NetPlayer* player = findNetPlayer(static_cast<uint32_t>(id));
    return new RuntimeString(player ? player->name : std::string("<unknown>"));
}

int NetPlayerLocal(int id) {
    const NetPlayer* player = findNetPlayer(static_cast<uint32_t>(id));
    return player && !player->remote ? 1 : 0;
}

int SendNetMsg(int type, RuntimeString* messageText, int from, int to, int reliable) {
    const std::string message = take(messageText);
    requireGame();
    const size_t size = message.size() + netMsgHeaderSize;
    std::vector<uint8_t>& buffer = multiplay.sendBuffer;
    if (buffer.size() < size) buffer.assign(size + size / 2, 0);
    writeInt(&buffer[0], from);
    writeInt(&buffer[4], to);
    buffer[8] = static_cast<uint8_t>(type);
    std::memcpy(&buffer[netMsgHeaderSize], message.data(), message.size());
    return multiplay.session->send(static_cast<uint32_t>(from), static_cast<uint32_t>(to),
                                   buffer.data(), size, reliable != 0)
               ? 1
               : 0;
}

// The receive buffer grows to what a waiting message needs, never beyond the largest
// message the protocol carries (whatever size a peer claims).
ReceiveResult receiveInto(SessionReceipt& receipt, size_t& size) {
    std::vector<uint8_t>& buffer = multiplay.recvBuffer;
    size = buffer.size();
    const ReceiveResult result = multiplay.session->receive(receipt, buffer.data(), size);
    if (result != ReceiveResult::BufferTooSmall) return result;
    const size_t needed = size;
    buffer.assign(std::min(needed + needed / 2, maxPayloadDataSize), 0);
    size = buffer.size();
    return multiplay.session->receive(receipt, buffer.data(), size);
}

// An application message becomes the last message unless it must be dropped: shorter
// than its header, written in the name of a player that did not send it, or sent by one
// of this program's own players. A type byte of 0 leaves it unreported.
void takeMessage(const SessionReceipt& receipt, size_t size) {
    if (size < netMsgHeaderSize) return;
    const uint8_t* payload = multiplay.recvBuffer.data();
    const int from = readInt(payload);
    if (static_cast<uint32_t>(from) != receipt.from) return;
    if (NetPlayerLocal(from)) return;
    LastNetMsg& last = multiplay.last;
    last.data.assign(reinterpret_cast<const char*>(payload + netMsgHeaderSize),
                     size - netMsgHeaderSize);
    last.from = from;
    last.to = readInt(payload + 4);
    last.type = static_cast<int8_t>(payload[8]);
}

// Handles one event of the session; true when it is to be reported.
bool takeEvent(const SessionReceipt& receipt) {
    LastNetMsg& last = multiplay.last;
    switch (receipt.event) {
    case SessionEvent::Message: return false;
    case SessionEvent::PlayerCreated: addRemotePlayer(receipt.from, receipt.name); return false;
    case SessionEvent::PlayerDestroyed: {
        NetPlayer* player = findNetPlayer(receipt.from);
        if (!player) return false;
        deleteNetPlayer(player);
        last.from = static_cast<int>(receipt.from);
        last.type = playerLeft;
        return true;
    }
    case SessionEvent::SessionLost: last.type = sessionLost; return true;
    case SessionEvent::BecameHost:
        if (multiplay.isHost) return false;
        multiplay.isHost = true;
        last.type = becameHost;
        return true;
    }
    return false;
}

int RecvNetMsg() {
    requireGame();
    LastNetMsg& last = multiplay.last;
    last = LastNetMsg{};
    while (last.type == 0) {
        if (!multiplay.joinedQueue.empty()) {
            NetPlayer* joined = multiplay.joinedQueue.front();
            multiplay.joinedQueue.pop_front();
            last.type = playerJoined;
            last.from = joined->id;
            return 1;
        }
        SessionReceipt receipt;
        size_t size;
        if (receiveInto(receipt, size) != ReceiveResult::Received) return 0;
        if (receipt.event == SessionEvent::Message)
            takeMessage(receipt, size);
        else if (takeEvent(receipt))
            return 1;
    }
    return 1;
}

int NetMsgType() { return multiplay.last.type; }
int NetMsgFrom() { return multiplay.last.from; }
int NetMsgTo() { return multiplay.last.to; }
RuntimeString* NetMsgData() { return new RuntimeString(multiplay.last.data); }

// Registration order is part of the linking interface.
const Command multiplayCommands[] = {
    {"%StartNetGame", routine<StartNetGame>},
    {"%HostNetGame$game_name", routine<HostNetGame>},
    {"%JoinNetGame$game_name$ip_address", routine<JoinNetGame>},
    {"StopNetGame", routine<StopNetGame>},
    {"%CreateNetPlayer$name", routine<CreateNetPlayer>},
    {"DeleteNetPlayer%player", routine<DeleteNetPlayer>},
    {"$NetPlayerName%player", routine<NetPlayerName>},
    {"%NetPlayerLocal%player", routine<NetPlayerLocal>},
    {"%SendNetMsg%type$msg%from_player%to_player=0%reliable=1", routine<SendNetMsg>},
    {"%RecvNetMsg", routine<RecvNetMsg>},
    {"%NetMsgType", routine<NetMsgType>},
    {"%NetMsgFrom", routine<NetMsgFrom>},
    {"%NetMsgTo", routine<NetMsgTo>},
    {"$NetMsgData", routine<NetMsgData>},
};

} // namespace

void multiplay_register(RegisterSymbol callback) { registerCommands(callback, multiplayCommands); }
