// How a session lets joiners in and keeps out what is not one: joiners that the host
// has lost, joins that never complete, and crowds of connections from one address. Raw
// peers (raw_peer.h) play the part of the peer that does not keep to the protocol.
#include "address_crowds.h"
#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/peer_session.h"
#include "platform/sessions/session.h"
#include "raw_peer.h"
#include "session_waits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using ::testing::UnorderedElementsAre;

namespace {

// A host with a player and a member that has joined it with a player of its own.
struct TwoPeers {
    int port = 0;
    std::unique_ptr<Session> host, member;
    uint32_t hostPlayer = 0, memberPlayer = 0;

    bool start() {
        port = useFreeSessionPort();
        host = createSession("Game");
        if (!host || !host->createPlayer("host player", hostPlayer)) return false;
        member = joinAt(port);
        return member && member->createPlayer("member player", memberPlayer) &&
               awaitPlayerCount(*host, 2) && awaitPlayerCount(*member, 2);
    }
};

// Speaks as the joiner's player on the link: it says that it exists and sends a message.
void speakAsPlayer(ENetHost* raw, ENetPeer* link, uint32_t player) {
    SessionMessage created;
    created.kind = MessageKind::PlayerCreated;
    created.playerId = player;
    created.name = "ghost";
    sendMessage(link, created, true);
    SessionMessage payload;
    payload.kind = MessageKind::Payload;
    payload.from = player;
    payload.data = {'b', 'o', 'o'};
    sendMessage(link, payload, true);
    enet_host_flush(raw);
}

// Connects to the member named in the joiner's JoinAccept and greets it with the proof
// the host gave for it; the link, or null when it does not connect.
ENetPeer* greetMember(ENetHost* raw, const RawJoin& joined) {
    const PeerAddress& member = joined.accept.peers.at(0);
    ENetAddress to{ENET_HOST_TO_NET_32(member.ip), member.port};
    ENetPeer* link = enet_host_connect(raw, &to, channelCount, 0);
    if (!awaitRawEvent(raw, link, ENET_EVENT_TYPE_CONNECT)) return nullptr;
    SessionMessage hello;
    hello.kind = MessageKind::Hello;
    hello.peerId = joined.accept.peerId;
    hello.proof = joinProof(joined.accept.key, hello.peerId, member.peerId);
    sendMessage(link, hello, true);
    return link;
}

// Greets the member as the joiner, waits for its welcome and speaks there as the joiner's
// player; the link to the member, or null where the member does not welcome it.
ENetPeer* greetAndSpeak(ENetHost* raw, const RawJoin& joined, uint32_t player) {
    ENetPeer* atMember = greetMember(raw, joined);
    SessionMessage welcome;
    if (!atMember || !awaitRawEvent(raw, atMember, ENET_EVENT_TYPE_RECEIVE, &welcome) ||
        welcome.kind != MessageKind::Welcome)
        return nullptr;
    speakAsPlayer(raw, atMember, player);
    return atMember;
}

// A raw joiner that the host has accepted, that has greeted the member and spoken there as
// its player; atMember is null where any of that failed.
struct SpokenJoiner {
    ENetHost* raw = nullptr;
    RawJoin joined;
    uint32_t player = 0;
    ENetPeer* atMember = nullptr;
};

SpokenJoiner joinAndSpeakAtMember(const TwoPeers& game) {
    SpokenJoiner joiner;
    joiner.raw = openEndpoint(0, 8);
    if (!joiner.raw) return joiner;
    joiner.joined = joinRaw(joiner.raw, game.port);
    if (joiner.joined.accept.peerId == 0) return joiner;
    joiner.player = joiner.joined.accept.peerId << 16 | 1;
    joiner.atMember = greetAndSpeak(joiner.raw, joiner.joined, joiner.player);
    return joiner;
}

bool mentions(const std::vector<Got>& got, uint32_t player) {
    for (const Got& g : got)
        if (g.from == player) return true;
    return false;
}

// A joiner that the host has lost, while it was joining or after, greets the member with
// the right proof and speaks there as its player. The member closes its link in the end
// and shows no player of it then; a joiner lost before it joined was never shown at all.
TEST(SessionJoins, AJoinerThatTheHostHasLostIsShownByNoMember) {
    enum class When { GreetedThenLost, LostThenGreeted, LostAfterItsJoin };
    for (When when : {When::GreetedThenLost, When::LostThenGreeted, When::LostAfterItsJoin}) {
        SCOPED_TRACE(static_cast<int>(when));
        TwoPeers game;
        ASSERT_TRUE(game.start());
        ENetHost* raw = openEndpoint(0, 8);
        ASSERT_NE(raw, nullptr);
        RawJoin joined = joinRaw(raw, game.port);
        ASSERT_NE(joined.accept.peerId, 0u);
        ASSERT_EQ(joined.accept.peers.size(), 1u);
        const uint32_t ghost = joined.accept.peerId << 16 | 1;

        ENetPeer* atMember = nullptr;
        std::vector<Got> seen;
        switch (when) {
        case When::GreetedThenLost: {
            atMember = greetAndSpeak(raw, joined, ghost);
            ASSERT_NE(atMember, nullptr);
            ASSERT_TRUE(closeRawLink(raw, joined.link));
            break;
        }
        case When::LostThenGreeted:
            ASSERT_TRUE(closeRawLink(raw, joined.link));
            atMember = greetMember(raw, joined);
            ASSERT_NE(atMember, nullptr);
            speakAsPlayer(raw, atMember, ghost);
            break;
        case When::LostAfterItsJoin:
            ASSERT_TRUE(completeRawJoin(raw, joined));
            atMember = joined.peerLinks.at(joined.accept.peers[0].peerId);
            speakAsPlayer(raw, atMember, ghost);
            seen = receiveUntil(*game.member, is(SessionEvent::PlayerCreated, ghost));
            ASSERT_FALSE(seen.empty()) << "a member while the host has it";
            ASSERT_TRUE(closeRawLink(raw, joined.link));
            break;
        }
        EXPECT_TRUE(awaitLinkClosed(raw, atMember)) << "the member keeps the joiner's link";
        enet_host_destroy(raw);

        takeWaiting(*game.member, seen);
        if (when == When::LostAfterItsJoin) {
            EXPECT_EQ(seen.back().event, SessionEvent::PlayerDestroyed);
            EXPECT_EQ(seen.back().from, ghost);
        } else {
            EXPECT_FALSE(mentions(seen, ghost)) << "the member showed the lost joiner's player";
        }
        EXPECT_THAT(idsOf(*game.member), UnorderedElementsAre(game.hostPlayer, game.memberPlayer));
        EXPECT_THAT(idsOf(*game.host), UnorderedElementsAre(game.hostPlayer, game.memberPlayer));
    }
}

// A joiner that keeps its link to the host but never completes its join: when the join's
// deadline passes the host closes the link and the member that had greeted it drops it.
TEST(SessionJoins, AJoinThatOutlivesItsDeadlineEndsAtTheHostAndEveryMember) {
    TwoPeers game;
    ASSERT_TRUE(game.start());
    const SpokenJoiner ghost = joinAndSpeakAtMember(game);
    ASSERT_NE(ghost.atMember, nullptr);

    EXPECT_TRUE(awaitLinkClosed(ghost.raw, ghost.joined.link))
        << "the host keeps a join past its deadline";
    EXPECT_TRUE(awaitLinkClosed(ghost.raw, ghost.atMember)) << "the member keeps the ended join";
    enet_host_destroy(ghost.raw);
    std::vector<Got> seen;
    takeWaiting(*game.member, seen);
    EXPECT_FALSE(mentions(seen, ghost.player));
    EXPECT_THAT(idsOf(*game.member), UnorderedElementsAre(game.hostPlayer, game.memberPlayer));
}

// A joiner's first messages can reach a member before the host's word that it is in: they
// travel by different links. Here the joiner speaks to the member before it even tells the
// host that it has been welcomed; the member shows its player and then its message once
// the host has let it in.
TEST(SessionJoins, WhatAJoinerSaidBeforeItWasLetInCountsOnceItIs) {
    TwoPeers game;
    ASSERT_TRUE(game.start());
    const SpokenJoiner newcomer = joinAndSpeakAtMember(game);
    ASSERT_NE(newcomer.atMember, nullptr);
    SessionMessage done;
    done.kind = MessageKind::Joined;
    ASSERT_TRUE(sendMessage(newcomer.joined.link, done, true));
    enet_host_flush(newcomer.raw);

    std::vector<Got> seen = receiveUntil(*game.member, is(SessionEvent::Message));
    enet_host_destroy(newcomer.raw);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2].event, SessionEvent::PlayerCreated);
    EXPECT_EQ(seen[seen.size() - 2].from, newcomer.player);
    EXPECT_EQ(seen.back().from, newcomer.player);
    EXPECT_EQ(seen.back().data, "boo");
}

// One client at 127.0.0.2 makes more connections to the host than it has room for, of each
// kind in turn. Nothing of them times out during the test, yet a joiner from 127.0.0.1
// gets in: the client holds only a few of the slots, and has only a few joins under way.
TEST(SessionJoins, OneAddressHoldsOnlyAFewOfTheSlots) {
    SessionLimits patient;
    patient.joinDeadline = std::chrono::minutes(10);
    patient.strangerDeadline = std::chrono::minutes(10);
    LimitsForTest limits(patient);
    for (Crowd crowd : {Crowd::Unanswered, Crowd::Silent, Crowd::Joining}) {
        SCOPED_TRACE(static_cast<int>(crowd));
        const int port = useFreeSessionPort();
        std::unique_ptr<Session> host = createSession("Game");
        ASSERT_NE(host, nullptr);
        ClientCrowd client(crowd, "127.0.0.2", port, endpointConnections + 8);
        EXPECT_TRUE(client.settled());

        EXPECT_NE(joinAt(port), nullptr) << "the joiner from another address was locked out";
        EXPECT_LE(client.stop(), unvouchedLinksPerAddress);
    }
}

// How a client at 127.0.0.1 holds every place that its address has at the host.
enum class Holder {
    SilentConnections,   // connections that never say who they are
    ReopenedConnections, // the same, each opened again the moment the host closes it
    HalfOpenRequests,    // a burst of connection requests whose answers it never takes
};

// Has a client at 127.0.0.1 hold its address's places at the host on the port, as the
// holder says, until the returned crowd is stopped.
std::unique_ptr<ClientCrowd> holdPlaces(Holder holder, int port) {
    constexpr size_t burst = 80;
    switch (holder) {
    case Holder::SilentConnections:
        return std::make_unique<ClientCrowd>(Crowd::Silent, "127.0.0.1", port,
                                             unvouchedLinksPerAddress);
    case Holder::ReopenedConnections:
        return std::make_unique<ClientCrowd>(Crowd::Reopened, "127.0.0.1", port,
                                             unvouchedLinksPerAddress);
    case Holder::HalfOpenRequests:
        return std::make_unique<ClientCrowd>(Crowd::Unanswered, "127.0.0.1", port, burst);
    }
    return nullptr;
}

// A client at 127.0.0.1 holds every place that one address has at the host, in each of the
// ways above, and nothing of it times out during the test. A joiner from 127.0.0.1 gets in
// all the same: each of its connections takes the place of the client's oldest one, which
// never said who it was, and then says who it is. (Joins that went silent: in
// session_links_test.cpp, where links are slow enough that they do not time out soon.)
TEST(SessionJoins, AJoinerTakesThePlaceOfAConnectionFromItsAddressThatSaysNothing) {
    SessionLimits patient;
    patient.joinDeadline = std::chrono::minutes(10);
    patient.strangerDeadline = std::chrono::minutes(10);
    patient.hostLinkTimeout = std::chrono::minutes(10);
    LimitsForTest limits(patient);
    for (Holder holder :
         {Holder::SilentConnections, Holder::ReopenedConnections, Holder::HalfOpenRequests}) {
        SCOPED_TRACE(static_cast<int>(holder));
        const int port = useFreeSessionPort();
        std::unique_ptr<Session> host = createSession("Game");
        ASSERT_NE(host, nullptr);
        std::unique_ptr<ClientCrowd> client = holdPlaces(holder, port);
        ASSERT_TRUE(client->settled()) << "the client does not hold its address's places";

        EXPECT_NE(joinAt(port), nullptr) << "the joiner was locked out";
    }
}

// What became of a raw endpoint's links while it was serviced.
struct LinkEvents {
    std::set<ENetPeer*> connected;
    std::set<ENetPeer*> closed;
};

// Services the raw endpoint, noting its links' connections and closings, until done() holds
// or the deadline.
bool serviceNoting(ENetHost* raw, LinkEvents& events, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    ENetEvent event;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (enet_host_service(raw, &event, 10) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_CONNECT) events.connected.insert(event.peer);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) events.closed.insert(event.peer);
    }
    return true;
}

// A client at 127.0.0.1 holds its address's places with connections that say nothing, past
// the time an honest peer takes to speak. A new request from the client's own port never
// takes one of them (a client that opens its connections again as they close would keep
// them young, out of every joiner's reach): it is dropped until its ENet gives up. A request
// from another port at the address takes the place of one of them.
TEST(SessionJoins, AClientNeverTakesThePlaceOfItsOwnConnections) {
    SessionLimits patient;
    patient.strangerDeadline = std::chrono::minutes(10);
    patient.hostLinkTimeout = std::chrono::minutes(10);
    LimitsForTest limits(patient);
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    ENetAddress target{};
    ASSERT_TRUE(parseSessionAddress(address(port), target));
    ENetHost* own = openEndpointAt("127.0.0.1", unvouchedLinksPerAddress + 1);
    ASSERT_NE(own, nullptr);
    LinkEvents events;
    for (size_t i = 0; i < unvouchedLinksPerAddress; ++i)
        enet_host_connect(own, &target, channelCount, 0);
    ASSERT_TRUE(serviceNoting(own, events, [&] {
        return events.connected.size() == unvouchedLinksPerAddress;
    })) << "the client's connections were not made";
    // Past the shortest time an honest peer is given to say what it wants.
    const auto spoken =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * minimumGraceMs);
    serviceNoting(own, events, [&] { return std::chrono::steady_clock::now() >= spoken; });

    ENetPeer* newer = enet_host_connect(own, &target, channelCount, 0);
    ASSERT_NE(newer, nullptr);
    setTimeouts(newer, 5000, 10000);
    ASSERT_TRUE(serviceNoting(
        own, events, [&] { return events.connected.count(newer) || events.closed.count(newer); }));
    EXPECT_EQ(events.connected.count(newer), 0u) << "the client took the place of its own";
    EXPECT_EQ(events.closed.size(), 1u) << "the client lost a connection to itself";

    ENetHost* other = openEndpointAt("127.0.0.1", 1);
    ASSERT_NE(other, nullptr);
    ENetPeer* joiner = enet_host_connect(other, &target, channelCount, 0);
    EXPECT_TRUE(awaitRawEvent(other, joiner, ENET_EVENT_TYPE_CONNECT))
        << "another port at the address could not take a place";
    EXPECT_TRUE(serviceNoting(own, events, [&] { return events.closed.size() == 2; }))
        << "no connection of the client's gave its place up";
    enet_host_destroy(other);
    enet_host_destroy(own);
}

// A connection request whose answer is never acknowledged takes a slot of the host's as
// any connection does: the host closes it at the stranger deadline, counted from the
// request (ENet alone would wait for its own time-out and close it without a word).
TEST(SessionJoins, AConnectionThatNeverCompletesIsClosedAtTheStrangerDeadline) {
    SessionLimits quick;
    quick.strangerDeadline = std::chrono::milliseconds(500);
    LimitsForTest limits(quick);
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);

    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(socket, 0);
    timeval wait{0, 100000};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const std::vector<uint8_t> request = connectionRequest(0x5EED);
    ASSERT_EQ(sendto(socket, request.data(), request.size(), 0,
                     reinterpret_cast<sockaddr*>(&target), sizeof target),
              static_cast<ssize_t>(request.size()));

    bool answered = false, closed = false;
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    uint8_t datagram[ENET_PROTOCOL_MAXIMUM_MTU];
    while (!closed && std::chrono::steady_clock::now() < deadline) {
        const ssize_t size = recv(socket, datagram, sizeof datagram, 0);
        if (size <= 0) continue;
        answered |= carriesCommand(datagram, static_cast<size_t>(size),
                                   ENET_PROTOCOL_COMMAND_VERIFY_CONNECT);
        closed =
            carriesCommand(datagram, static_cast<size_t>(size), ENET_PROTOCOL_COMMAND_DISCONNECT);
    }
    close(socket);
    EXPECT_TRUE(answered) << "the request took a slot";
    EXPECT_TRUE(closed) << "the host never closed the connection";
}

} // namespace
