#include "platform/sessions/peer_session.h"

#include "platform/sessions/closed_links.h"
#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/peer_session_class.h"
#include "platform/sessions/session_sightings.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr enet_uint32 serviceIntervalMs = 5;
// A peer that the host no longer has keeps its link to a member a few seconds more:
// whatever a peer that left sent before it went arrives first (above leaveDeadline, so
// that a member keeps the link for all of a leaving peer's wait).
constexpr auto disownedDeadline = std::chrono::seconds(5);
// Where the round trip is short ENet gives a silent peer up after this already.
constexpr enet_uint32 shortRoundTripTimeoutMs = 5000;
// The most service calls between two waits of the loop: whatever arrives, the program's
// calls get their turn between batches.
constexpr int serviceCallsPerBatch = 64;
// A player id is its peer's id in the high half and the peer's serial number of the
// player in the low half, so no two peers ever make the same id and no peer reuses one.
constexpr uint32_t playerSerialLimit = 0x10000;

SessionLimits& currentLimits() {
    static SessionLimits limits;
    return limits;
}

uint32_t ownerOf(uint32_t playerId) { return playerId >> 16; }

// What a peer says of players and to them, which counts only once the host has let it in.
bool waitsForAdmission(MessageKind kind) {
    return kind == MessageKind::PlayerCreated || kind == MessageKind::PlayerDestroyed ||
           kind == MessageKind::Payload;
}

} // namespace

PeerSession::~PeerSession() {
    if (service_.joinable()) {
        std::unique_lock<std::mutex> lock(mutex_);
        leaving_ = true;
        for (const auto& entry : links_) enet_peer_disconnect_later(entry.first, leavingMark);
        flush();
        // A connection still being made is dropped at once, without an event. A link
        // waits for the disconnection (DISCONNECT_LATER) until everything sent on it is
        // acknowledged, and is disconnected once the disconnection is (DISCONNECTING).
        const auto allClosed = [this] {
            return std::all_of(links_.begin(), links_.end(), [](const auto& entry) {
                return entry.first->state == ENET_PEER_STATE_DISCONNECTED;
            });
        };
        changed_.wait_until(lock, Clock::now() + leaveDeadline,
                            [&] { return lost_ || allClosed(); });
        stopping_ = true;
        lock.unlock();
        service_.join();
    }
    for (ENetHost* endpoint : endpoints()) {
        noteSessionPortClosed(endpoint->address.port);
        enet_host_destroy(endpoint);
    }
}

void PeerSession::startHosting() {
    hosting_ = true;
    selfId_ = hostId_ = 1;
    nextPeerId_ = 2;
    joinState_ = JoinState::Joined;
    service_ = std::thread(&PeerSession::serviceLoop, this);
}

bool PeerSession::join(const ENetAddress& host) {
    std::unique_lock<std::mutex> lock(mutex_);
    hostAddress_ = host;
    if (!connectToHost()) return false;
    service_ = std::thread(&PeerSession::serviceLoop, this);
    changed_.wait_for(lock, limits_.joinDeadline,
                      [this] { return joinState_ != JoinState::Joining; });
    if (joinState_ == JoinState::Joined) return true;
    joinState_ = JoinState::Failed;
    return false;
}

bool PeerSession::connectToHost() {
    hostLink_ = enet_host_connect(endpoint_, &hostAddress_, channelCount, 0);
    if (!hostLink_) return false;
    vouchFor(hostLink_);
    timeLink(hostLink_, 0);
    links_[hostLink_] = 0;
    return true;
}

// The joiner's connection closed before the host answered its request: it asks again,
// until the join's time is up (a host that is leaving may have a successor at its port).
void PeerSession::askHostAgain() {
    hostLink_ = nullptr;
    askingHostAgain_ = true;
    askHostAt_ = Clock::now() + askAgainPause;
}

void PeerSession::askHostAgainWhenDue(Clock::time_point now) {
    if (!askingHostAgain_ || now < askHostAt_) return;
    askingHostAgain_ = false;
    if (joinState_ == JoinState::Joining && !connectToHost()) joinState_ = JoinState::Failed;
}

// ENet is not thread-safe: every call into it holds the lock. The socket wait runs
// without it, so that the program's calls are never held up for long.
void PeerSession::serviceLoop() {
    while (!stopping_) {
        bool more = false;
        std::vector<ENetHost*> serviced;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!serviceBatch(endpoint_, share_, more)) {
                lose();
                return;
            }
            if (portEndpoint_ && !serviceBatch(portEndpoint_, *portShare_, more))
                closeSessionPort();
            serviced = endpoints();
            for (ENetHost* endpoint : serviced) capResendIntervals(endpoint);
            const JoinState before = joinState_;
            sweep();
            // A leaving peer waits for links to change state, which no event tells, and a
            // joiner for its join's end, which the sweep may bring.
            if (leaving_ || joinState_ != before) changed_.notify_all();
        }
        // With a batch cut short, only a gap for the program's calls before the next.
        // Only this thread opens and closes endpoints while the session lasts.
        waitForDatagrams(serviced, more ? 0 : serviceIntervalMs);
    }
}

// One batch of service calls, each of which sends what is due (acknowledgements, pings,
// resends, time-outs) before it reads. ENet fails a call on a datagram it cannot use,
// which is gone then, and on a send to one peer that fails, which it resends later or
// gives up with the peer: the next call goes on either way. Whatever anyone sends to the
// port, only a socket that fails itself ends the session: false then. more is set when
// the batch ended before everything waiting was taken.
bool PeerSession::serviceBatch(ENetHost* endpoint, AddressShare& share, bool& more) {
    for (int call = 0; call < serviceCallsPerBatch; ++call) {
        ENetEvent event;
        const int result = enet_host_service(endpoint, &event, 0);
        share.noticeConnections();
        for (ENetPeer* link : share.takeDisplaced()) displaced(link);
        if (result == 0) return true;
        if (result > 0)
            handle(event);
        else if (endpointSocketFailed(endpoint))
            return false;
    }
    more = true;
    return true;
}

void PeerSession::lose() {
    lost_ = true;
    if (joinState_ == JoinState::Joining) joinState_ = JoinState::Failed;
    post(SessionEvent::SessionLost, 0);
    changed_.notify_all();
}

void PeerSession::handle(const ENetEvent& event) {
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: connected(event.peer); break;
    case ENET_EVENT_TYPE_DISCONNECT: disconnected(event.peer, event.data); break;
    case ENET_EVENT_TYPE_RECEIVE: {
        SessionMessage message;
        const bool valid = decodeMessage(event.packet->data, event.packet->dataLength, message);
        enet_packet_destroy(event.packet);
        if (valid) received(event.peer, message);
        break;
    }
    case ENET_EVENT_TYPE_NONE: break;
    }
    changed_.notify_all();
}

void PeerSession::connected(ENetPeer* link) {
    takeClosedByOtherEnd(link); // of a connection that had the slot before
    // Whoever connects while this peer leaves, or once it has left the session, would be
    // welcomed into a game that nothing tells it has ended (our own connections still
    // being made were dropped when the leaving began, so this is always someone else).
    if (leaving_ || lost_) {
        enet_peer_disconnect_now(link, 0);
        return;
    }
    const auto known = links_.find(link);
    timeLink(link, known == links_.end() ? 0 : known->second);
    if (known == links_.end()) {
        links_[link] = 0; // someone connected to us: they say who they are next
        strangers_.emplace(link, Stranger{Clock::now(), link->connectID});
        return;
    }
    SessionMessage message;
    if (link == hostLink_) {
        message.kind = MessageKind::JoinRequest;
        message.instance = description_.instance;
    } else {
        message.kind = MessageKind::Hello;
        message.peerId = selfId_;
        message.proof = joinProof(selfKey_, selfId_, known->second);
    }
    sendMessage(link, message, true);
}

void PeerSession::received(ENetPeer* link, const SessionMessage& message) {
    const auto found = links_.find(link);
    if (found == links_.end()) return;
    if (found->second == 0)
        fromUnknownLink(link, message);
    else
        fromPeer(found->second, message);
}

void PeerSession::fromPeer(uint32_t peerId, const SessionMessage& message) {
    Peer& peer = peers_[peerId];
    if (!peer.admitted && waitsForAdmission(message.kind)) {
        hold(peerId, message);
        return;
    }
    switch (message.kind) {
    case MessageKind::PeerJoined:
    case MessageKind::PeerAdmitted:
    case MessageKind::PeerGone:
        if (peerId == hostId_) fromHost(message);
        break;
    case MessageKind::Joined: {
        const auto join = joins_.find(peerId);
        if (!hosting_ || join == joins_.end()) break;
        join->second.welcomed = true;
        admitWhenAllowed(peerId, Clock::now());
        break;
    }
    case MessageKind::LinkLost:
        if (hosting_) settleLostLink(peerId, message.peerId);
        break;
    case MessageKind::Welcome:
        if (message.peerId == peerId) welcomed(peerId, message);
        break;
    case MessageKind::PlayerCreated:
        if (ownerOf(message.playerId) != peerId || message.playerId == 0) break;
        if (std::any_of(players_.begin(), players_.end(),
                        [&](const Player& p) { return p.id == message.playerId; }))
            break;
        addPlayer(message.playerId, message.name, peerId);
        ++peer.playersReceived;
        if (joinState_ == JoinState::Joined)
            post(SessionEvent::PlayerCreated, message.playerId, message.name);
        else
            checkJoined();
        break;
    case MessageKind::PlayerDestroyed: {
        const auto player = std::find_if(players_.begin(), players_.end(), [&](const Player& p) {
            return p.id == message.playerId && p.owner == peerId;
        });
        if (player == players_.end()) break;
        players_.erase(player);
        if (joinState_ == JoinState::Joined) post(SessionEvent::PlayerDestroyed, message.playerId);
        break;
    }
    case MessageKind::Payload: {
        // A peer speaks only for its own players: anything else would let it pose as
        // another player or make a program ignore one.
        const bool fromItsPlayer =
            std::any_of(players_.begin(), players_.end(),
                        [&](const Player& p) { return p.id == message.from && p.owner == peerId; });
        const bool forUs = message.to == 0 ? hasLocalPlayers() : isLocal(message.to);
        if (!fromItsPlayer || !forUs || joinState_ != JoinState::Joined) break;
        Waiting waiting;
        waiting.receipt.event = SessionEvent::Message;
        waiting.receipt.from = message.from;
        waiting.receipt.to = message.to;
        waiting.receipt.size = message.data.size();
        waiting.data = message.data;
        waiting_.push_back(std::move(waiting));
        break;
    }
    default: break;
    }
}

// Runs after every batch of service calls: what has waited too long ends here.
void PeerSession::sweep() {
    const Clock::time_point now = Clock::now();
    noticeStrangers(now);
    for (auto stranger = strangers_.begin(); stranger != strangers_.end();) {
        const auto current = stranger++;
        if (now - current->second.since >= limits_.strangerDeadline) closeLink(current->first);
    }
    std::vector<uint32_t> overdue, waiting;
    for (const auto& join : joins_) {
        if (now - join.second.began >= limits_.joinDeadline)
            overdue.push_back(join.first);
        else if (join.second.welcomed)
            waiting.push_back(join.first);
    }
    for (const auto& peer : disowned_)
        if (now - peer.second >= disownedDeadline) overdue.push_back(peer.first);
    for (uint32_t peerId : overdue) losePeer(peerId);
    for (uint32_t peerId : waiting) admitWhenAllowed(peerId, now);
    reportUnmetMembers(now);
    askHostAgainWhenDue(now);
    takeSessionPort(now);
}

// A connection takes a slot from the first packet of its request on, before it completes
// (and ENet tells of it) or even if it never does: it is a stranger from then.
void PeerSession::noticeStrangers(Clock::time_point now) {
    for (ENetHost* endpoint : endpoints())
        for (ENetPeer* link = endpoint->peers; link < endpoint->peers + endpoint->peerCount; ++link)
            noticeStranger(link, now);
}

void PeerSession::noticeStranger(ENetPeer* link, Clock::time_point now) {
    if (links_.count(link)) return;
    if (link->state == ENET_PEER_STATE_DISCONNECTED) {
        strangers_.erase(link); // ENet gave up a request that never completed
        return;
    }
    const auto known = strangers_.find(link);
    if (known != strangers_.end() && known->second.connectId == link->connectID) return;
    strangers_[link] = Stranger{now, link->connectID};
}

// Everything this peer keeps of the link, which is gone or about to go.
void PeerSession::forgetLink(ENetPeer* link) {
    links_.erase(link);
    earlyHellos_.erase(link);
    strangers_.erase(link);
    forgetStanding(link);
    takeClosedByOtherEnd(link);
}

// ENet has closed a connection whose place a newer one from its address took: one that
// never said who it was, or whose peer went silent during its join. A joiner that the host
// lets in no longer counts against its address, and one whose join went on would not
// have lost its place: that join has failed.
void PeerSession::displaced(ENetPeer* link) {
    const auto found = links_.find(link);
    const uint32_t peerId = found == links_.end() ? 0 : found->second;
    forgetLink(link);
    if (peerId != 0) linkClosed(peerId, LinkEnd::Failed);
}

void PeerSession::closeLink(ENetPeer* link) {
    forgetLink(link);
    enet_peer_disconnect_now(link, 0);
}

// The peer is to know that the session has given it up. A member would otherwise go on
// as if it were in: the disconnection is sent until it is acknowledged (or the link times
// out), though this peer has done with the link. A joiner's join fails either way, and its
// slot is free at once.
void PeerSession::dismissLink(ENetPeer* link, bool member) {
    forgetLink(link);
    if (member)
        enet_peer_disconnect(link, droppedMark);
    else
        enet_peer_disconnect_now(link, droppedMark);
}

// What goes between this peer and another that is still joining as far as it knows is
// more than it keeps: it closes the link. That is its own doing and cannot cost the other
// its place. The host gives a joiner up; another peer reports it to the host, which ends
// the join, or, where the other has been let in (or is let in later), leaves the session
// itself.
void PeerSession::closeOverfullLink(uint32_t peerId) {
    Peer& peer = peers_[peerId];
    if (!peer.link) return;
    if (hosting_ || disowned_.count(peerId)) {
        losePeer(peerId);
        return;
    }
    closeLink(peer.link);
    peer.link = nullptr;
    if (peer.admitted || peerId == hostId_) {
        leaveSession();
        return;
    }
    peer.closedByUs = true;
    reportLost(peerId);
}

// A link with the host gives up a silent peer sooner than one between two other peers:
// the host hears first that a peer vanished, and tells the others (see SessionLimits).
void PeerSession::timeLink(ENetPeer* link, uint32_t peerId) {
    const bool withHost = hosting_ || link == hostLink_ || (peerId != 0 && peerId == hostId_);
    const auto timeout = static_cast<enet_uint32>(
        (withHost ? limits_.hostLinkTimeout : limits_.memberLinkTimeout).count());
    setTimeouts(link, withHost ? std::min(shortRoundTripTimeoutMs, timeout) : timeout, timeout);
}

void PeerSession::addPlayer(uint32_t id, const std::string& name, uint32_t owner) {
    players_.push_back({id, carriedName(name), owner});
}

bool PeerSession::isLocal(uint32_t playerId) const {
    return std::any_of(players_.begin(), players_.end(),
                       [&](const Player& p) { return p.id == playerId && p.owner == selfId_; });
}

bool PeerSession::hasLocalPlayers() const {
    return std::any_of(players_.begin(), players_.end(),
                       [&](const Player& p) { return p.owner == selfId_; });
}

// A peer that has not recognised this one yet would drop what it sends: a reliable message
// waits until it has, an unreliable one is lost as it may be. What waits beyond the limit
// fails the link. False when the message cannot go.
bool PeerSession::sendToPeer(uint32_t peerId, const SessionMessage& message, bool reliable) {
    Peer& peer = peers_[peerId];
    if (!peer.link) return false;
    if (peer.knowsUs) return sendMessage(peer.link, message, reliable);
    if (!reliable) return true;
    peer.unsentBytes += messageHeaderSize + message.name.size() + message.data.size();
    if (peer.unsentBytes <= heldBytesLimit) {
        peer.unsent.push_back(message);
        return true;
    }
    closeOverfullLink(peerId);
    return false;
}

void PeerSession::sendToPeers(const SessionMessage& message, bool reliable) {
    std::vector<uint32_t> peerIds;
    for (const auto& entry : peers_) peerIds.push_back(entry.first);
    for (uint32_t peerId : peerIds)
        if (peers_.count(peerId)) sendToPeer(peerId, message, reliable);
}

void PeerSession::post(SessionEvent event, uint32_t from, const std::string& name) {
    Waiting waiting;
    waiting.receipt.event = event;
    waiting.receipt.from = from;
    waiting.receipt.name = name;
    waiting_.push_back(std::move(waiting));
}

bool PeerSession::createPlayer(const std::string& name, uint32_t& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lost_ || nextPlayerSerial_ >= playerSerialLimit || selfId_ >= peerIdSpace) return false;
    id = selfId_ << 16 | nextPlayerSerial_++;
    addPlayer(id, name, selfId_);
    SessionMessage created;
    created.kind = MessageKind::PlayerCreated;
    created.playerId = id;
    created.name = name;
    sendToPeers(created, true);
    flush();
    return true;
}

bool PeerSession::destroyPlayer(uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto player = std::find_if(players_.begin(), players_.end(), [&](const Player& p) {
        return p.id == id && p.owner == selfId_;
    });
    if (player == players_.end()) return false;
    players_.erase(player);
    SessionMessage destroyed;
    destroyed.kind = MessageKind::PlayerDestroyed;
    destroyed.playerId = id;
    sendToPeers(destroyed, true);
    flush();
    return true;
}

bool PeerSession::listPlayers(std::vector<SessionPlayer>& players) {
    std::lock_guard<std::mutex> lock(mutex_);
    players.clear();
    for (const Player& player : players_) players.push_back({player.id, player.name});
    return !lost_;
}

bool PeerSession::send(uint32_t from, uint32_t to, const uint8_t* data, size_t size,
                       bool reliable) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lost_ || !isLocal(from) || size > maxPayloadDataSize) return false;
    SessionMessage message;
    message.kind = MessageKind::Payload;
    message.from = from;
    message.to = to;
    message.data.assign(data, data + size);
    if (to == 0) {
        sendToPeers(message, reliable);
    } else if (!isLocal(to)) {
        const auto player = std::find_if(players_.begin(), players_.end(),
                                         [&](const Player& p) { return p.id == to; });
        if (player == players_.end()) return false;
        if (!peers_.count(player->owner) || !sendToPeer(player->owner, message, reliable))
            return false;
    }
    flush();
    return true;
}

ReceiveResult PeerSession::receive(SessionReceipt& receipt, uint8_t* buffer, size_t& size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.empty()) return ReceiveResult::NothingWaiting;
    Waiting& next = waiting_.front();
    if (next.data.size() > size) {
        size = next.data.size();
        return ReceiveResult::BufferTooSmall;
    }
    receipt = next.receipt;
    size = next.data.size();
    if (size) std::memcpy(buffer, next.data.data(), size);
    waiting_.pop_front();
    return ReceiveResult::Received;
}

const SessionLimits& sessionLimits() { return currentLimits(); }

void setSessionLimits(const SessionLimits& limits) { currentLimits() = limits; }

std::unique_ptr<Session> hostPeerSession(const SessionDescription& description) {
    ENetHost* endpoint = openEndpoint(static_cast<uint16_t>(sessionPort()), endpointConnections);
    if (!endpoint) return nullptr;
    auto session = std::make_unique<PeerSession>(endpoint, description);
    session->startHosting();
    return session;
}

std::unique_ptr<Session> joinPeerSession(const ENetAddress& host,
                                         const SessionDescription& description) {
    ENetHost* endpoint = openEndpoint(0, endpointConnections);
    if (!endpoint) return nullptr;
    auto session = std::make_unique<PeerSession>(endpoint, description);
    if (!session->join(host)) return nullptr;
    return session;
}
