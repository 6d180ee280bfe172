#pragma once

#include "platform/sessions/session_protocol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Peer-to-peer multiplayer sessions. Every peer of a session is connected to every
// other; the peer that created the session hosts it until it leaves, and then the
// surviving peer with the lowest id does. Players belong to the peer that created them; their ids
// are never 0 and never used twice in a session.

struct SessionPlayer {
    uint32_t id = 0;
    std::string name;
};

enum class SessionEvent {
    Message,         // from, to and the bytes a player sent
    PlayerCreated,   // from: the new remote player, name: its name
    PlayerDestroyed, // from: the remote player that left (also when its peer vanished)
    BecameHost,      // this peer hosts the session now
    SessionLost,     // the session cannot go on (its socket failed, or it gave this peer
                     // up): nothing more arrives
};

struct SessionReceipt {
    SessionEvent event = SessionEvent::Message;
    uint32_t from = 0;
    uint32_t to = 0;
    std::string name;
    size_t size = 0; // the message's byte count
};

enum class ReceiveResult { Received, NothingWaiting, BufferTooSmall, Failed };

// One open session, joined or created. Only leaving waits: until the other peers have
// taken what is still on its way to them and that it leaves, at most 4 seconds.
class Session {
public:
    virtual ~Session() = default; // leaves the session: the other peers see its players go

    // A player of this peer; false when the session cannot take more.
    virtual bool createPlayer(const std::string& name, uint32_t& id) = 0;
    // False for an id that is not a player of this peer.
    virtual bool destroyPlayer(uint32_t id) = 0;
    // Every player of the session, this peer's and the others', oldest first.
    virtual bool listPlayers(std::vector<SessionPlayer>& players) = 0;
    // from must be a player of this peer; to is a player of the session, or 0 for every
    // player. A message to this peer's own players is not delivered. An unreliable
    // message may be lost or may go reliably. False when the message cannot go.
    virtual bool send(uint32_t from, uint32_t to, const uint8_t* data, size_t size,
                      bool reliable) = 0;
    // The oldest waiting message or event, never waiting for one. BufferTooSmall leaves
    // it waiting and sets size to the bytes it needs; Received sets size to its length.
    virtual ReceiveResult receive(SessionReceipt& receipt, uint8_t* buffer, size_t& size) = 0;
};

// The sessions that can be found at one address, and the way into them.
class SessionFinder {
public:
    virtual ~SessionFinder() = default;
    // Gives what the latest finished enumeration found and starts another when none is
    // under way; never waits. False when the finder cannot enumerate at all.
    virtual bool refresh(std::vector<SessionDescription>& found) = 0;
    // Enumerates and waits for the answer (15 seconds at most); false on failure.
    virtual bool enumerate(std::vector<SessionDescription>& found) = 0;
    virtual std::unique_ptr<Session> join(const SessionInstance& instance) = 0;
    // Creates a session on this machine at the session port.
    virtual std::unique_ptr<Session> create(const std::string& name) = 0;
};

// The port sessions are created on and looked for by default: EMBER_SESSION_PORT when it
// holds a number from 1 to 65535, else defaultSessionPort.
constexpr int defaultSessionPort = 35200;
int sessionPort();

// A finder for "host" or "host:port" (a dotted IPv4 address or a name; empty means this
// machine); null when the address cannot be understood or no endpoint can be had.
std::unique_ptr<SessionFinder> openSessionFinder(const std::string& address);
// A new session on this machine at the session port; null on failure.
std::unique_ptr<Session> createSession(const std::string& name);
