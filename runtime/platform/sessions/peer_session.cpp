#include "platform/sessions/peer_session.h"

#include "platform/sessions/enet_endpoint.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr enet_uint32 serviceIntervalMs = 5;
constexpr enet_uint32 peerTimeoutMinimumMs = 2000;
constexpr enet_uint32 peerTimeoutMaximumMs = 5000;
constexpr auto leaveDeadline = std::chrono::seconds(1);
// A peer that the host no longer has keeps its link to a member at most as long as a peer
// that vanished would: whatever is still on its way from a peer that left arrives first.
constexpr auto disownedDeadline = std::chrono::milliseconds(peerTimeoutMaximumMs);
// What a peer that has not been let in yet may have waiting, in message bytes: far more
// than a peer sends in the moment between its admission and a member hearing of it.
constexpr size_t heldBytesLimit = 16 * maxMessageSize;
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

class PeerSession final : public Session {
public:
    PeerSession(ENetHost* endpoint, const SessionDescription& description)
        : endpoint_(endpoint), description_(description), limits_(sessionLimits()) {}
    ~PeerSession() override;

    // Starts a hosted session: this peer is 1.
    void startHosting();
    // Connects to the host and waits until every peer it names has welcomed this one.
    bool join(const ENetAddress& host);

    bool createPlayer(const std::string& name, uint32_t& id) override;
    bool destroyPlayer(uint32_t id) override;
    bool listPlayers(std::vector<SessionPlayer>& players) override;
    bool send(uint32_t from, uint32_t to, const uint8_t* data, size_t size, bool reliable) override;
    ReceiveResult receive(SessionReceipt& receipt, uint8_t* buffer, size_t& size) override;

private:
    enum class JoinState { Joining, Joined, Failed };

    struct Peer {
        ENetPeer* link = nullptr;
        // The host has let it in. Until then what it says of players and to them waits in
        // held: no one shows a player of a joiner that the host may still turn away.
        bool admitted = false;
        bool welcomed = false;        // its Welcome (the host: its JoinAccept) arrived
        uint32_t playersExpected = 0; // the players it named then
        uint32_t playersReceived = 0;
        std::vector<SessionMessage> held;
        size_t heldBytes = 0;
    };

    // What the host said of a joiner that has not greeted this peer yet.
    struct Announcement {
        uint64_t proof = 0;
        bool admitted = false;
    };

    // A connection that has not said who it is, from its first packet on.
    struct Stranger {
        Clock::time_point since;
        enet_uint32 connectId = 0; // a slot taken by another connection starts again
    };

    struct Player {
        uint32_t id;
        std::string name;
        uint32_t owner;
    };

    struct Waiting {
        SessionReceipt receipt;
        std::vector<uint8_t> data;
    };

    void serviceLoop();
    bool serviceBatch(bool& more);
    void lose();
    void handle(const ENetEvent& event);
    void connected(ENetPeer* link);
    void disconnected(ENetPeer* link);
    void received(ENetPeer* link, const SessionMessage& message);
    void fromUnknownLink(ENetPeer* link, const SessionMessage& message);
    void fromPeer(uint32_t peerId, const SessionMessage& message);
    void fromHost(const SessionMessage& message);
    void hold(uint32_t peerId, const SessionMessage& message);
    void sweep();
    void noticeStrangers(Clock::time_point now);
    void forgetLink(ENetPeer* link);
    void closeLink(ENetPeer* link);

    void answerJoin(ENetPeer* link, const SessionMessage& request);
    bool takePeerId(uint32_t& peerId);
    void admit(uint32_t peerId);
    void letIn(uint32_t peerId);
    void announced(const SessionMessage& joined);
    void accepted(const SessionMessage& accept);
    void identify(ENetPeer* link, uint32_t peerId, bool admitted);
    void welcome(ENetPeer* link);
    void sendWithOwnPlayers(ENetPeer* link, SessionMessage& opening);
    void losePeer(uint32_t peerId);
    void peerGone(uint32_t peerId);
    void hostGone();
    void checkJoined();

    void addPlayer(uint32_t id, const std::string& name, uint32_t owner);
    bool isLocal(uint32_t playerId) const;
    bool hasLocalPlayers() const;
    void sendToPeers(const SessionMessage& message, bool reliable);
    void post(SessionEvent event, uint32_t from, const std::string& name = {});

    std::mutex mutex_;
    std::condition_variable changed_;
    ENetHost* endpoint_;
    std::thread service_;
    std::atomic<bool> stopping_{false};

    SessionDescription description_;
    const SessionLimits limits_;
    JoinState joinState_ = JoinState::Joining;
    ENetPeer* hostLink_ = nullptr; // while joining
    bool hosting_ = false;
    bool lost_ = false;
    bool leaving_ = false; // the destructor waits for the links to close
    uint32_t selfId_ = 0;
    JoinKey selfKey_;
    uint32_t hostId_ = 0;
    uint32_t nextPeerId_ = 0;
    uint32_t nextPlayerSerial_ = 1;
    bool toldJoined_ = false; // while joining: the host knows that every member welcomed us

    std::map<ENetPeer*, uint32_t> links_; // every connection, with its peer id (0: not known yet)
    std::map<uint32_t, Peer> peers_;      // the identified peers
    std::map<uint32_t, Announcement> announced_;      // joiners not met yet
    std::map<ENetPeer*, SessionMessage> earlyHellos_; // hellos that came before their announcement
    std::set<uint32_t> awaited_;                      // while joining: host and listed members
    std::vector<Player> players_;                     // oldest first
    std::deque<Waiting> waiting_;
    std::map<ENetPeer*, Stranger> strangers_;
    // The host: joins under way, with the time each began, and ids of joins that ended
    // without the joiner getting in, to be given again (nothing of those peers was shown).
    std::map<uint32_t, Clock::time_point> joins_;
    std::set<uint32_t> returnedPeerIds_;
    // Peers that the host no longer has and whose links are still open, with the time the
    // host said so.
    std::map<uint32_t, Clock::time_point> disowned_;
};

PeerSession::~PeerSession() {
    if (service_.joinable()) {
        std::unique_lock<std::mutex> lock(mutex_);
        leaving_ = true;
        for (const auto& entry : links_) enet_peer_disconnect_later(entry.first, 0);
        enet_host_flush(endpoint_);
        // A connection still being made is dropped at once, without an event.
        changed_.wait_for(lock, leaveDeadline, [this] {
            return lost_ || std::all_of(links_.begin(), links_.end(), [](const auto& entry) {
                       return entry.first->state == ENET_PEER_STATE_DISCONNECTED;
                   });
        });
        stopping_ = true;
        lock.unlock();
        service_.join();
    }
    enet_host_destroy(endpoint_);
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
    hostLink_ = enet_host_connect(endpoint_, &host, channelCount, 0);
    if (!hostLink_) return false;
    vouchFor(hostLink_);
    setTimeouts(hostLink_, peerTimeoutMinimumMs, peerTimeoutMaximumMs);
    links_[hostLink_] = 0;
    service_ = std::thread(&PeerSession::serviceLoop, this);
    changed_.wait_for(lock, limits_.joinDeadline,
                      [this] { return joinState_ != JoinState::Joining; });
    if (joinState_ == JoinState::Joined) return true;
    joinState_ = JoinState::Failed;
    return false;
}

// ENet is not thread-safe: every call into it holds the lock. The socket wait runs
// without it, so that the program's calls are never held up for long.
void PeerSession::serviceLoop() {
    while (!stopping_) {
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!serviceBatch(more)) {
                lose();
                return;
            }
            sweep();
        }
        // With a batch cut short, only a gap for the program's calls before the next.
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        enet_socket_wait(endpoint_->socket, &condition, more ? 0 : serviceIntervalMs);
    }
}

// One batch of service calls, each of which sends what is due (acknowledgements, pings,
// resends, time-outs) before it reads. ENet fails a call on a datagram it cannot use,
// which is gone then, and on a send to one peer that fails, which it resends later or
// gives up with the peer: the next call goes on either way. Whatever anyone sends to the
// port, only a socket that fails itself ends the session: false then. more is set when
// the batch ended before everything waiting was taken.
bool PeerSession::serviceBatch(bool& more) {
    for (int call = 0; call < serviceCallsPerBatch; ++call) {
        ENetEvent event;
        const int result = enet_host_service(endpoint_, &event, 0);
        if (result == 0) return true;
        if (result > 0)
            handle(event);
        else if (endpointSocketFailed(endpoint_))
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
    case ENET_EVENT_TYPE_DISCONNECT: disconnected(event.peer); break;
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
    // Whoever connects while this peer leaves would be welcomed into a game that nothing
    // tells it has ended (our own connections still being made were dropped when the
    // leaving began, so this is always someone else).
    if (leaving_) {
        enet_peer_disconnect_now(link, 0);
        return;
    }
    setTimeouts(link, peerTimeoutMinimumMs, peerTimeoutMaximumMs);
    const auto known = links_.find(link);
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

void PeerSession::disconnected(ENetPeer* link) {
    const auto found = links_.find(link);
    if (found == links_.end()) return;
    const uint32_t peerId = found->second;
    forgetLink(link);
    if (link == hostLink_ && joinState_ == JoinState::Joining) joinState_ = JoinState::Failed;
    if (peerId != 0) peerGone(peerId);
}

void PeerSession::received(ENetPeer* link, const SessionMessage& message) {
    const auto found = links_.find(link);
    if (found == links_.end()) return;
    if (found->second == 0)
        fromUnknownLink(link, message);
    else
        fromPeer(found->second, message);
}

void PeerSession::fromUnknownLink(ENetPeer* link, const SessionMessage& message) {
    switch (message.kind) {
    case MessageKind::EnumRequest:
        if (hosting_) {
            SessionMessage reply;
            reply.kind = MessageKind::EnumReply;
            reply.description = description_;
            reply.description.currentPlayers = static_cast<uint32_t>(players_.size());
            sendMessage(link, reply, true);
        }
        break;
    case MessageKind::JoinRequest:
        if (hosting_) answerJoin(link, message);
        break;
    case MessageKind::Hello: {
        const auto expected = announced_.find(message.peerId);
        if (expected != announced_.end() && expected->second.proof == message.proof) {
            const bool admitted = expected->second.admitted;
            announced_.erase(expected);
            identify(link, message.peerId, admitted);
            welcome(link);
        } else if (expected == announced_.end()) {
            earlyHellos_[link] = message;
        }
        break;
    }
    case MessageKind::JoinAccept:
        if (link == hostLink_ && joinState_ == JoinState::Joining) accepted(message);
        break;
    case MessageKind::JoinRefused:
        if (link == hostLink_ && joinState_ == JoinState::Joining) joinState_ = JoinState::Failed;
        break;
    default: break;
    }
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
    case MessageKind::Joined:
        if (hosting_ && joins_.count(peerId)) admit(peerId);
        break;
    case MessageKind::Welcome:
        if (message.peerId != peerId) break;
        peer.welcomed = true;
        peer.playersExpected = message.playerCount;
        checkJoined();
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

// The host speaks for the session: who is joining, who is in, and who is gone.
void PeerSession::fromHost(const SessionMessage& message) {
    const uint32_t peerId = message.peerId;
    if (peerId == 0) return;
    switch (message.kind) {
    case MessageKind::PeerJoined:
        if (peerId != selfId_ && !peers_.count(peerId)) announced(message);
        break;
    case MessageKind::PeerAdmitted:
        if (peerId == selfId_) {
            if (joinState_ == JoinState::Joining && toldJoined_) {
                joinState_ = JoinState::Joined;
                hostLink_ = nullptr;
            }
        } else if (peers_.count(peerId)) {
            if (!peers_[peerId].admitted) letIn(peerId);
        } else if (announced_.count(peerId)) {
            announced_[peerId].admitted = true;
        }
        break;
    case MessageKind::PeerGone:
        announced_.erase(peerId);
        if (!peers_.count(peerId) || peerId == selfId_) break;
        // Nothing of a joiner that was not let in has been shown: it goes at once. A peer
        // that was in may still be sending its last messages: its link closes on its own
        // when it has left, and at the latest when a peer that vanished would be given up.
        if (!peers_[peerId].admitted)
            losePeer(peerId);
        else
            disowned_.emplace(peerId, Clock::now());
        break;
    default: break;
    }
}

void PeerSession::hold(uint32_t peerId, const SessionMessage& message) {
    Peer& peer = peers_[peerId];
    peer.heldBytes += messageHeaderSize + message.name.size() + message.data.size();
    if (peer.heldBytes > heldBytesLimit)
        losePeer(peerId);
    else
        peer.held.push_back(message);
}

// Runs after every batch of service calls: what has waited too long ends here.
void PeerSession::sweep() {
    const Clock::time_point now = Clock::now();
    noticeStrangers(now);
    for (auto stranger = strangers_.begin(); stranger != strangers_.end();) {
        const auto current = stranger++;
        if (now - current->second.since >= limits_.strangerDeadline) closeLink(current->first);
    }
    std::vector<uint32_t> overdue;
    for (const auto& join : joins_)
        if (now - join.second >= limits_.joinDeadline) overdue.push_back(join.first);
    for (const auto& peer : disowned_)
        if (now - peer.second >= disownedDeadline) overdue.push_back(peer.first);
    for (uint32_t peerId : overdue) losePeer(peerId);
}

// A connection takes a slot from the first packet of its request on, before it completes
// (and ENet tells of it) or even if it never does: it is a stranger from then.
void PeerSession::noticeStrangers(Clock::time_point now) {
    for (ENetPeer* link = endpoint_->peers; link < endpoint_->peers + endpoint_->peerCount;
         ++link) {
        if (links_.count(link)) continue;
        if (link->state == ENET_PEER_STATE_DISCONNECTED) {
            strangers_.erase(link); // ENet gave up a request that never completed
            continue;
        }
        const auto known = strangers_.find(link);
        if (known != strangers_.end() && known->second.connectId == link->connectID) continue;
        withdrawVouch(link);
        strangers_[link] = Stranger{now, link->connectID};
    }
}

// Everything this peer keeps of the link, which is gone or about to go.
void PeerSession::forgetLink(ENetPeer* link) {
    links_.erase(link);
    earlyHellos_.erase(link);
    strangers_.erase(link);
    withdrawVouch(link);
}

void PeerSession::closeLink(ENetPeer* link) {
    forgetLink(link);
    enet_peer_disconnect_now(link, 0);
}

// The joiner's key goes to the joiner alone; every other peer learns only the proof that
// the joiner is to show it, which no other peer can work out. The joiner's id is its own
// only once it is let in: a join that ends before gives it back.
void PeerSession::answerJoin(ENetPeer* link, const SessionMessage& request) {
    SessionMessage answer;
    uint32_t peerId = 0;
    if (request.instance != description_.instance || peers_.size() + 1 >= maxSessionPeers ||
        !randomJoinKey(answer.key) || !takePeerId(peerId)) {
        answer.kind = MessageKind::JoinRefused;
        sendMessage(link, answer, true);
        return;
    }
    answer.kind = MessageKind::JoinAccept;
    answer.peerId = peerId;
    answer.hostPeerId = selfId_;
    for (const auto& entry : peers_) {
        const ENetAddress& address = entry.second.link->address;
        answer.peers.push_back(
            {entry.first, ENET_NET_TO_HOST_32(address.host), address.port, entry.second.admitted});
        SessionMessage joined;
        joined.kind = MessageKind::PeerJoined;
        joined.peerId = peerId;
        joined.proof = joinProof(answer.key, peerId, entry.first);
        sendMessage(entry.second.link, joined, true);
    }

    identify(link, peerId, false);
    joins_[peerId] = Clock::now();
    sendWithOwnPlayers(link, answer);
}

// Ids given back come first; otherwise the next never given.
bool PeerSession::takePeerId(uint32_t& peerId) {
    if (!returnedPeerIds_.empty()) {
        peerId = *returnedPeerIds_.begin();
        returnedPeerIds_.erase(returnedPeerIds_.begin());
        return true;
    }
    if (nextPeerId_ >= limits_.peerIdLimit) return false;
    peerId = nextPeerId_++;
    return true;
}

// The joiner has been welcomed by every member: every other peer is told before the
// joiner, which starts only then, so that they know it is in before anything it sends.
void PeerSession::admit(uint32_t peerId) {
    joins_.erase(peerId);
    SessionMessage admitted;
    admitted.kind = MessageKind::PeerAdmitted;
    admitted.peerId = peerId;
    for (const auto& entry : peers_)
        if (entry.first != peerId) sendMessage(entry.second.link, admitted, true);
    sendMessage(peers_[peerId].link, admitted, true);
    letIn(peerId);
}

// What the peer said while it waited counts now, in the order it came.
void PeerSession::letIn(uint32_t peerId) {
    Peer& peer = peers_[peerId];
    peer.admitted = true;
    vouchFor(peer.link);
    const std::vector<SessionMessage> held = std::move(peer.held);
    peer.held.clear();
    peer.heldBytes = 0;
    for (const SessionMessage& message : held) fromPeer(peerId, message);
}

void PeerSession::announced(const SessionMessage& joined) {
    nextPeerId_ = std::max(nextPeerId_, joined.peerId + 1);
    const auto early = std::find_if(earlyHellos_.begin(), earlyHellos_.end(), [&](const auto& e) {
        return e.second.peerId == joined.peerId && e.second.proof == joined.proof;
    });
    if (early == earlyHellos_.end()) {
        announced_[joined.peerId] = Announcement{joined.proof, false};
        return;
    }
    ENetPeer* link = early->first;
    earlyHellos_.erase(early);
    identify(link, joined.peerId, false);
    welcome(link);
}

// Peers still joining are linked to as well, but not waited for: a joiner that never gets
// in cannot hold up another's join.
void PeerSession::accepted(const SessionMessage& accept) {
    selfId_ = accept.peerId;
    selfKey_ = accept.key;
    hostId_ = accept.hostPeerId;
    nextPeerId_ = std::max(selfId_, hostId_) + 1;
    if (selfId_ == 0 || hostId_ == 0 || selfId_ == hostId_) {
        joinState_ = JoinState::Failed;
        return;
    }
    identify(hostLink_, hostId_, true);
    Peer& host = peers_[hostId_];
    host.welcomed = true;
    host.playersExpected = accept.playerCount;
    awaited_.insert(hostId_);
    for (const PeerAddress& listed : accept.peers) {
        if (listed.peerId == 0 || listed.peerId == selfId_ || peers_.count(listed.peerId)) continue;
        nextPeerId_ = std::max(nextPeerId_, listed.peerId + 1);
        ENetAddress address{};
        address.host = ENET_HOST_TO_NET_32(listed.ip);
        address.port = listed.port;
        ENetPeer* link = enet_host_connect(endpoint_, &address, channelCount, 0);
        if (!link) {
            joinState_ = JoinState::Failed;
            return;
        }
        setTimeouts(link, peerTimeoutMinimumMs, peerTimeoutMaximumMs);
        links_[link] = listed.peerId;
        vouchFor(link); // made by this peer
        Peer& peer = peers_[listed.peerId];
        peer.link = link;
        peer.admitted = listed.member;
        if (listed.member) awaited_.insert(listed.peerId);
    }
    checkJoined();
}

void PeerSession::identify(ENetPeer* link, uint32_t peerId, bool admitted) {
    links_[link] = peerId;
    strangers_.erase(link);
    Peer& peer = peers_[peerId];
    peer.link = link;
    peer.admitted = admitted;
    if (admitted) vouchFor(link);
}

// Tells a peer that has just been identified who we are and which players we have; it
// learns of our later players through the same ordered channel.
void PeerSession::welcome(ENetPeer* link) {
    SessionMessage message;
    message.kind = MessageKind::Welcome;
    message.peerId = selfId_;
    sendWithOwnPlayers(link, message);
}

// Sends the opening message with the count of our own players, then each of them: the
// peer knows how many to wait for, and the ordered channel keeps them behind it.
void PeerSession::sendWithOwnPlayers(ENetPeer* link, SessionMessage& opening) {
    opening.playerCount = 0;
    for (const Player& player : players_) opening.playerCount += player.owner == selfId_;
    sendMessage(link, opening, true);
    for (const Player& player : players_) {
        if (player.owner != selfId_) continue;
        SessionMessage created;
        created.kind = MessageKind::PlayerCreated;
        created.playerId = player.id;
        created.name = player.name;
        sendMessage(link, created, true);
    }
}

// Closes the link to the peer and lets it go.
void PeerSession::losePeer(uint32_t peerId) {
    const auto found = peers_.find(peerId);
    if (found == peers_.end()) return;
    if (found->second.link) closeLink(found->second.link);
    peerGone(peerId);
}

// A peer left or vanished: its players go, and when it hosted, the oldest peer left
// (the lowest id) takes over. Only that peer is told. A host tells every other peer, so
// that none keeps a peer it does not have; a joiner that was not let in gives its id back.
// A joiner that loses a member it has to be welcomed by has not joined: it would never
// see that member's players nor reach them.
void PeerSession::peerGone(uint32_t peerId) {
    peers_.erase(peerId);
    disowned_.erase(peerId);
    if (hosting_) {
        SessionMessage gone;
        gone.kind = MessageKind::PeerGone;
        gone.peerId = peerId;
        sendToPeers(gone, true);
        if (joins_.erase(peerId)) returnedPeerIds_.insert(peerId);
    }
    if (joinState_ == JoinState::Joining && awaited_.count(peerId)) joinState_ = JoinState::Failed;
    const bool joined = joinState_ == JoinState::Joined;
    for (auto player = players_.begin(); player != players_.end();) {
        if (player->owner != peerId) {
            ++player;
            continue;
        }
        if (joined) post(SessionEvent::PlayerDestroyed, player->id);
        player = players_.erase(player);
    }
    if (peerId == hostId_) hostGone();
    checkJoined();
}

// Joins that the old host let begin end with it: only it could have let them in. The
// oldest peer left hosts now.
void PeerSession::hostGone() {
    announced_.clear();
    std::vector<uint32_t> joining;
    for (const auto& entry : peers_)
        if (!entry.second.admitted) joining.push_back(entry.first);
    for (uint32_t peerId : joining) losePeer(peerId);
    hostId_ = selfId_;
    for (const auto& entry : peers_) hostId_ = std::min(hostId_, entry.first);
    if (hostId_ == selfId_ && !hosting_) {
        hosting_ = true;
        if (joinState_ == JoinState::Joined) post(SessionEvent::BecameHost, 0);
    }
}

// Once the host and every member listed have welcomed us and named their players, the
// host is told; we have joined when it lets us in.
void PeerSession::checkJoined() {
    // Before the host's answer there is no host peer yet.
    if (joinState_ != JoinState::Joining || toldJoined_ || !peers_.count(hostId_)) return;
    for (uint32_t peerId : awaited_) {
        const Peer& peer = peers_[peerId];
        if (!peer.welcomed || peer.playersReceived < peer.playersExpected) return;
    }
    SessionMessage joined;
    joined.kind = MessageKind::Joined;
    toldJoined_ = sendMessage(peers_[hostId_].link, joined, true);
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

void PeerSession::sendToPeers(const SessionMessage& message, bool reliable) {
    for (const auto& entry : peers_)
        if (entry.second.link) sendMessage(entry.second.link, message, reliable);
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
    enet_host_flush(endpoint_);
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
    enet_host_flush(endpoint_);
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
        const auto owner = peers_.find(player->owner);
        if (owner == peers_.end() || !owner->second.link ||
            !sendMessage(owner->second.link, message, reliable))
            return false;
    }
    enet_host_flush(endpoint_);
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

} // namespace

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
