#pragma once

#include "platform/sessions/address_share.h"
#include "platform/sessions/join_allowance.h"
#include "platform/sessions/peer_session.h"

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The ENet session behind hostPeerSession and joinPeerSession. peer_session.cpp holds its
// life, its service thread and what the program and the members say to each other;
// peer_joins.cpp how peers come in, peer_leaving.cpp how they go.

class PeerSession final : public Session {
public:
    using Clock = std::chrono::steady_clock;

    // The data of the ENet disconnection with which a peer that leaves closes its links,
    // and of the one with which a peer closes the link of a peer that the session has
    // given up (the host as it gives it up, a member once the host has said so).
    static constexpr enet_uint32 leavingMark = 1;
    static constexpr enet_uint32 droppedMark = 2;

    PeerSession(ENetHost* endpoint, const SessionDescription& description)
        : endpoint_(endpoint), share_(endpoint), description_(description),
          limits_(sessionLimits()), allowance_(limits_.joinsPerAddress, limits_.joinInterval) {}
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

    // How a link to a peer closed: it failed (it timed out), or the peer closed it itself,
    // as it left, saying that the session has given this peer up, or otherwise.
    enum class LinkEnd { Failed, Left, Dropped, ClosedByIt };

    struct Peer {
        // Null once the link has closed while the host still has the peer: the host's
        // word decides what follows.
        ENetPeer* link = nullptr;
        // The host has let it in. Until then what it says of players and to them waits in
        // held: no one shows a player of a joiner that the host may still turn away.
        bool admitted = false;
        bool welcomed = false;        // its Welcome (the host: its JoinAccept) arrived
        uint32_t playersExpected = 0; // the players it named then
        uint32_t playersReceived = 0;
        std::vector<SessionMessage> held;
        size_t heldBytes = 0;
        // It has recognised this peer (it welcomed us, or we welcomed it): until then what
        // this peer says of its players and to them waits in unsent, in order.
        bool knowsUs = false;
        std::vector<SessionMessage> unsent;
        size_t unsentBytes = 0;
        // Its link closed as it left, before the host's word that it was let in came.
        bool left = false;
        // It closed its link to this peer itself while it was in: nothing for the host to
        // settle, whoever hosts.
        bool closedLink = false;
        // This peer closed the link, as it could not keep what went between them while the
        // other was still joining: should the host let the other in, this peer cannot
        // show it as every other peer does.
        bool closedByUs = false;
    };

    // A join under way at the host.
    struct Join {
        Clock::time_point began;
        bool welcomed = false; // the joiner says that every member has welcomed it
    };

    // What the host said of a joiner that has not greeted this peer yet.
    struct Announcement {
        uint64_t proof = 0;
        bool admitted = false;
        Clock::time_point since; // when the host announced it
        bool reported = false;   // told the host that it never reached us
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

    bool connectToHost();
    void askHostAgain();
    void askHostAgainWhenDue(Clock::time_point now);
    void serviceLoop();
    bool serviceBatch(ENetHost* endpoint, AddressShare& share, bool& more);
    std::vector<ENetHost*> endpoints() const;
    void flush();
    void wantSessionPort();
    void takeSessionPort(Clock::time_point now);
    void closeSessionPort();
    void answerEnumeration(ENetPeer* link);
    void lose();
    void handle(const ENetEvent& event);
    void connected(ENetPeer* link);
    void received(ENetPeer* link, const SessionMessage& message);
    void fromUnknownLink(ENetPeer* link, const SessionMessage& message);
    void fromPeer(uint32_t peerId, const SessionMessage& message);
    void fromHost(const SessionMessage& message);
    void hold(uint32_t peerId, const SessionMessage& message);
    void sweep();
    void noticeStrangers(Clock::time_point now);
    void noticeStranger(ENetPeer* link, Clock::time_point now);
    void forgetLink(ENetPeer* link);
    void displaced(ENetPeer* link);
    void closeLink(ENetPeer* link);
    void dismissLink(ENetPeer* link, bool member);
    void closeOverfullLink(uint32_t peerId);
    void timeLink(ENetPeer* link, uint32_t peerId);

    void answerJoin(ENetPeer* link, const SessionMessage& request);
    bool takePeerId(uint32_t& peerId);
    void admitWhenAllowed(uint32_t peerId, Clock::time_point now);
    void admit(uint32_t peerId);
    void letIn(uint32_t peerId);
    void announced(const SessionMessage& joined);
    void accepted(const SessionMessage& accept);
    void identify(ENetPeer* link, uint32_t peerId, bool admitted);
    void welcome(ENetPeer* link);
    void welcomed(uint32_t peerId, const SessionMessage& welcome);
    void sendWithOwnPlayers(ENetPeer* link, SessionMessage& opening);
    void checkJoined();

    void disconnected(ENetPeer* link, enet_uint32 data);
    void linkClosed(uint32_t peerId, LinkEnd end);
    void reportLost(uint32_t peerId);
    void settleLostLink(uint32_t reporter, uint32_t lost);
    void reportUnmetMembers(Clock::time_point now);
    void losePeer(uint32_t peerId);
    void peerGone(uint32_t peerId);
    void hostGone();
    void leaveSession();

    void addPlayer(uint32_t id, const std::string& name, uint32_t owner);
    bool isLocal(uint32_t playerId) const;
    bool hasLocalPlayers() const;
    bool sendToPeer(uint32_t peerId, const SessionMessage& message, bool reliable);
    void sendToPeers(const SessionMessage& message, bool reliable);
    void post(SessionEvent event, uint32_t from, const std::string& name = {});

    std::mutex mutex_;
    std::condition_variable changed_;
    ENetHost* endpoint_;
    AddressShare share_;
    // Once the host has changed, this machine's session port where this peer could take it
    // (peer_session_port.cpp).
    bool wantsSessionPort_ = false;
    Clock::time_point portWantedSince_, nextPortTry_;
    ENetHost* portEndpoint_ = nullptr;
    std::unique_ptr<AddressShare> portShare_;
    std::thread service_;
    std::atomic<bool> stopping_{false};

    SessionDescription description_;
    const SessionLimits limits_;
    JoinAllowance allowance_;
    JoinState joinState_ = JoinState::Joining;
    ENetPeer* hostLink_ = nullptr; // while joining
    ENetAddress hostAddress_{};    // where the joiner asks
    bool askingHostAgain_ = false; // the host closed hostLink_ unanswered: ask at askHostAt_
    Clock::time_point askHostAt_;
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
    // The host: joins under way, and ids of joins that ended without the joiner getting
    // in, to be given again (nothing of those peers was shown).
    std::map<uint32_t, Join> joins_;
    std::set<uint32_t> returnedPeerIds_;
    // The host: links that one peer reported lost (reporter, lost) while the other end has
    // not said the same yet.
    std::set<std::pair<uint32_t, uint32_t>> lostLinks_;
    // Peers that the host no longer has and whose links are still open, with the time the
    // host said so.
    std::map<uint32_t, Clock::time_point> disowned_;
    // Members that closed their links to this peer saying that the session gave it up:
    // should one of them come to host, that is the session's word.
    std::set<uint32_t> droppedBy_;
};
