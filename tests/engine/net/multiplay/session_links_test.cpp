// Sessions over links that are slow, lose datagrams or break for a while (lossy_links.h
// makes them between the endpoints of this process): members go on seeing the same
// players and getting every reliable message, and where two members cannot reach each
// other for good the whole session agrees on which of them left.
#include "lossy_links.h"
#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/peer_session.h"
#include "platform/sessions/session.h"
#include "program_messages.h"
#include "raw_peer.h"
#include "session_waits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using namespace std::chrono_literals;

namespace {

// A peer of a test's game: its session, the port of its endpoint and its player.
struct Peer {
    std::unique_ptr<Session> session;
    int port = 0;
    uint32_t player = 0;
};

// Hosts a game at a free session port, with a player of the name.
bool hostGame(Peer& peer, const std::string& player) {
    peer.port = useFreeSessionPort();
    peer.session = createSession("Game");
    return peer.session && peer.session->createPlayer(player, peer.player);
}

// Joins the game hosted at the port, with a player of the name.
bool joinGame(Peer& peer, int hostPort, const std::string& player) {
    const std::set<int> before = boundUdpPorts();
    peer.session = joinAt(hostPort);
    peer.port = newUdpPort(before);
    return peer.session && peer.port != 0 && peer.session->createPlayer(player, peer.player);
}

bool sendText(Peer& from, uint32_t to, const std::string& text) {
    return from.session->send(from.player, to, reinterpret_cast<const uint8_t*>(text.data()),
                              text.size(), true);
}

bool mentions(const std::vector<Got>& got, SessionEvent event, uint32_t player) {
    return std::any_of(got.begin(), got.end(),
                       [&](const Got& g) { return g.event == event && g.from == player; });
}

// The messages among the receipts, as their texts.
std::vector<std::string> textsOf(const std::vector<Got>& got) {
    std::vector<std::string> texts;
    for (const Got& g : got)
        if (g.event == SessionEvent::Message) texts.push_back(g.data);
    return texts;
}

// Takes what the peer has waiting (the players that came as the game began) unread.
void forgetWaiting(Peer& peer) {
    std::vector<Got> ignored;
    takeWaiting(*peer.session, ignored);
}

// A game of a host and two members, K and J, each with a player that every peer shows.
struct ThreePeers {
    Peer host, k, j;

    bool start() {
        if (!hostGame(host, "h1") || !joinGame(k, host.port, "k1") || !joinGame(j, host.port, "j1"))
            return false;
        for (Peer* peer : {&host, &k, &j})
            if (!awaitPlayerCount(*peer->session, 3)) return false;
        for (Peer* peer : {&host, &k, &j}) forgetWaiting(*peer);
        return true;
    }
};

// The host's datagrams to K come late. J joins, makes a player, says "hi" and leaves at
// once: J's own link to K brings all of it, and that J has left, before the host's word
// that J was let in. K shows what every other peer shows: j1 comes, says "hi" and goes.
TEST(SessionLinks, APeerThatLeavesRightAfterItsAdmissionIsSeenByAMemberThatHearsLate) {
    for (const auto late : {300ms, 1500ms}) {
        SCOPED_TRACE(late.count());
        LossyLinks links;
        Peer host, k, j;
        ASSERT_TRUE(hostGame(host, "h1"));
        ASSERT_TRUE(joinGame(k, host.port, "k1"));
        ASSERT_TRUE(awaitPlayerCount(*host.session, 2));
        links.path(host.port, k.port, {0, late});

        ASSERT_TRUE(joinGame(j, host.port, "j1"));
        ASSERT_TRUE(sendText(j, 0, "hi"));
        const uint32_t j1 = j.player;
        j.session.reset();

        for (Peer* member : {&host, &k}) {
            SCOPED_TRACE(member == &host ? "at the host" : "at K");
            const std::vector<Got> got =
                receiveUntil(*member->session, is(SessionEvent::PlayerDestroyed, j1));
            ASSERT_FALSE(got.empty()) << "j1 never went";
            EXPECT_TRUE(mentions(got, SessionEvent::PlayerCreated, j1));
            EXPECT_THAT(textsOf(got), ElementsAre("hi"));
        }
        EXPECT_GT(LossyLinks::datagramsSeen(), 0u);
    }
}

// The path between K and J loses every datagram for a few seconds, one way or both, and
// works again. Meanwhile and afterwards each sends the other's player a message: nobody's
// player leaves anywhere, and each message arrives, in order.
TEST(SessionLinks, AShortOutageBetweenTwoMembersSplitsNothing) {
    const struct {
        const char* what;
        bool fromK, fromJ;
        std::chrono::seconds length;
    } outages[] = {
        {"K's datagrams to J, 4 s", true, false, 4s},
        {"J's datagrams to K, 4 s", false, true, 4s},
        {"both ways, 8 s", true, true, 8s},
    };
    for (const auto& outage : outages) {
        SCOPED_TRACE(outage.what);
        LossyLinks links;
        ThreePeers game;
        ASSERT_TRUE(game.start());
        const LinkConditions lost{1.0};
        if (outage.fromK) links.path(game.k.port, game.j.port, lost);
        if (outage.fromJ) links.path(game.j.port, game.k.port, lost);
        ASSERT_TRUE(sendText(game.k, game.j.player, "from K, during"));
        ASSERT_TRUE(sendText(game.j, game.k.player, "from J, during"));
        std::this_thread::sleep_for(outage.length);
        links.clear();
        ASSERT_TRUE(sendText(game.k, game.j.player, "from K, after"));
        ASSERT_TRUE(sendText(game.j, game.k.player, "from J, after"));

        const auto secondAfter = [](const Got& g) {
            return g.event != SessionEvent::Message || g.data.find("after") != std::string::npos;
        };
        const std::vector<Got> atJ = receiveUntil(*game.j.session, secondAfter);
        const std::vector<Got> atK = receiveUntil(*game.k.session, secondAfter);
        EXPECT_THAT(textsOf(atJ), ElementsAre("from K, during", "from K, after"));
        EXPECT_THAT(textsOf(atK), ElementsAre("from J, during", "from J, after"));
        const std::vector<uint32_t> all = {game.host.player, game.k.player, game.j.player};
        for (Peer* peer : {&game.host, &game.k, &game.j})
            EXPECT_THAT(idsOf(*peer->session), ::testing::UnorderedElementsAreArray(all));
    }
}

// K says "bye" to J and leaves at once, while the path from K to J loses everything for
// a moment longer than a second: K's leaving waits until J has what K sent, so J gets
// "bye" before k1 goes.
TEST(SessionLinks, WhatAPeerSaysAsItLeavesArrivesThoughTheFirstTriesAreLost) {
    LossyLinks links;
    ThreePeers game;
    ASSERT_TRUE(game.start());
    links.path(game.k.port, game.j.port, {1.0});
    ASSERT_TRUE(sendText(game.k, game.j.player, "bye"));
    const uint32_t k1 = game.k.player;
    std::thread leaving([&] { game.k.session.reset(); });
    std::this_thread::sleep_for(1500ms);
    links.clear();
    leaving.join();

    const std::vector<Got> got =
        receiveUntil(*game.j.session, is(SessionEvent::PlayerDestroyed, k1));
    ASSERT_FALSE(got.empty()) << "k1 never went";
    EXPECT_THAT(textsOf(got), ElementsAre("bye"));
}

// Over links with a round trip of 0.2 s the host gives a silent peer up only at its link's
// time-out, made far longer than the test. K sends the host 30 messages and leaves, while
// its datagrams to the host come 1.5 s late: the messages are acknowledged after the
// first second of K's leaving, its disconnection later still. K waits for that too, and
// the host sees k1 go after every message.
TEST(SessionLinks, APeerLeavingOverASlowLinkWaitsUntilItsDisconnectionArrives) {
    SessionLimits patient;
    patient.hostLinkTimeout = 10min;
    LimitsForTest limits(patient);
    LossyLinks links;
    links.everywhere({0, 100ms});
    Peer host, k;
    ASSERT_TRUE(hostGame(host, "h1"));
    ASSERT_TRUE(joinGame(k, host.port, "k1"));
    ASSERT_TRUE(awaitPlayerCount(*host.session, 2));
    forgetWaiting(host);

    constexpr int count = 30;
    for (int number = 0; number < count; ++number)
        ASSERT_TRUE(sendText(k, host.player, std::to_string(number)));
    links.path(k.port, host.port, {0, 1500ms});
    const uint32_t k1 = k.player;
    k.session.reset();

    const std::vector<Got> got = receiveUntil(*host.session, is(SessionEvent::PlayerDestroyed, k1));
    ASSERT_FALSE(got.empty()) << "the host never saw k1 go";
    EXPECT_EQ(textsOf(got).size(), static_cast<size_t>(count));
}

// Over links with a round trip of 0.2 s the host gives a silent peer up only at its link's
// time-out, made far longer than the test. A client at 127.0.0.1 has as many joins
// accepted as one address may have under way, and then says nothing more, without closing
// anything. A joiner from 127.0.0.1 gets in all the same: it takes the place of one of
// the joins that went silent.
TEST(SessionLinks, AJoinerTakesThePlaceOfAJoinFromItsAddressThatWentSilent) {
    SessionLimits patient;
    patient.joinDeadline = 10min;
    patient.strangerDeadline = 10min;
    patient.hostLinkTimeout = 10min;
    LimitsForTest limits(patient);
    LossyLinks links;
    links.everywhere({0, 100ms});
    Peer host;
    ASSERT_TRUE(hostGame(host, "h1"));
    ENetHost* raw = openEndpoint(0, unvouchedLinksPerAddress);
    ASSERT_NE(raw, nullptr);
    for (size_t join = 0; join < unvouchedLinksPerAddress; ++join)
        ASSERT_NE(joinRaw(raw, host.port).accept.peerId, 0u);
    enet_host_destroy(raw); // without a word to the host

    Peer joiner;
    EXPECT_TRUE(joinGame(joiner, host.port, "j1")) << "the joiner was locked out";
}

// The host's datagrams to K come late. J joins and at once sends K's player more than K
// keeps of a peer that the host has not let in as far as K knows. K cannot take J then and
// closes its link, which is its own doing: it does not cost J its place. Once K hears that
// J is in, K, which cannot show J as the others do, leaves the session, and its program is
// told that the session is lost; the host and J go on together.
TEST(SessionLinks, AMemberThatClosesTheLinkOfAJoinerThatSaysTooMuchLeavesOnceItIsIn) {
    LossyLinks links;
    Peer host, k, j;
    ASSERT_TRUE(hostGame(host, "h1"));
    ASSERT_TRUE(joinGame(k, host.port, "k1"));
    ASSERT_TRUE(awaitPlayerCount(*host.session, 2));
    links.path(host.port, k.port, {0, 3000ms});

    ASSERT_TRUE(joinGame(j, host.port, "j1"));
    const std::vector<uint8_t> chunk(maxPayloadDataSize, 7);
    for (size_t sent = 0; sent <= heldBytesLimit; sent += chunk.size())
        ASSERT_TRUE(j.session->send(j.player, k.player, chunk.data(), chunk.size(), true));

    EXPECT_FALSE(receiveUntil(*host.session, is(SessionEvent::PlayerDestroyed, k.player)).empty());
    const std::vector<Got> atK = receiveUntil(*k.session, is(SessionEvent::SessionLost));
    EXPECT_FALSE(atK.empty());
    EXPECT_FALSE(std::any_of(atK.begin(), atK.end(), is(SessionEvent::BecameHost)));
    EXPECT_FALSE(receiveUntil(*j.session, is(SessionEvent::PlayerDestroyed, k.player)).empty());
    for (Peer* peer : {&host, &j})
        EXPECT_THAT(idsOf(*peer->session), UnorderedElementsAre(host.player, j.player));
}

// K and J cannot reach each other, for longer than a link between members waits: both
// ways, or one way only (then the end that only receives notices only once the other
// has given the link up). The session does not keep both: J, the younger, leaves it for
// every peer, and K and the host go on together; J is told that the session is lost (it
// does not take itself for the host of a session of its own).
TEST(SessionLinks, MembersThatCannotReachEachOtherAreNotBothKept) {
    SessionLimits quick;
    quick.memberLinkTimeout = 3s;
    LimitsForTest limits(quick);
    const struct {
        const char* what;
        bool fromK, fromJ;
    } outages[] = {{"both ways", true, true},
                   {"K's datagrams to J", true, false},
                   {"J's datagrams to K", false, true}};
    for (const auto& outage : outages) {
        SCOPED_TRACE(outage.what);
        LossyLinks links;
        ThreePeers game;
        ASSERT_TRUE(game.start());
        if (outage.fromK) links.path(game.k.port, game.j.port, {1.0});
        if (outage.fromJ) links.path(game.j.port, game.k.port, {1.0});

        ASSERT_TRUE(awaitPlayerCount(*game.host.session, 2)) << "the host kept both";
        EXPECT_THAT(idsOf(*game.host.session),
                    UnorderedElementsAre(game.host.player, game.k.player));
        EXPECT_FALSE(receiveUntil(*game.k.session, is(SessionEvent::PlayerDestroyed, game.j.player))
                         .empty());
        EXPECT_THAT(idsOf(*game.k.session), UnorderedElementsAre(game.host.player, game.k.player));
        const std::vector<Got> atJ = receiveUntil(*game.j.session, is(SessionEvent::SessionLost));
        EXPECT_FALSE(atJ.empty()) << "J was not told";
        EXPECT_FALSE(std::any_of(atJ.begin(), atJ.end(), is(SessionEvent::BecameHost)));
    }
}

// Every datagram from J to the host is lost, for good: the host gives J up and tells K,
// which closes its link to J saying so. J's own link to the host fails too, and K, which
// comes to host for J, has said that the session gave J up: J's program is told that the
// session is lost, not that it hosts. The host and K go on together.
TEST(SessionLinks, APeerThatTheHostHasGivenUpIsToldSoByAMember) {
    LossyLinks links;
    ThreePeers game;
    ASSERT_TRUE(game.start());
    links.path(game.j.port, game.host.port, {1.0});

    for (Peer* peer : {&game.host, &game.k}) {
        SCOPED_TRACE(peer == &game.host ? "at the host" : "at K");
        EXPECT_FALSE(
            receiveUntil(*peer->session, is(SessionEvent::PlayerDestroyed, game.j.player)).empty());
        EXPECT_THAT(idsOf(*peer->session), UnorderedElementsAre(game.host.player, game.k.player));
    }
    const std::vector<Got> atJ = receiveUntil(*game.j.session, is(SessionEvent::SessionLost));
    EXPECT_FALSE(atJ.empty()) << "J was not told";
    EXPECT_FALSE(std::any_of(atJ.begin(), atJ.end(), is(SessionEvent::BecameHost)));
}

// Services a raw peer's endpoint until the session shows that many players, or the deadline
// passes; whether it showed them.
bool serviceRawUntilPlayers(
    ENetHost* raw, Session& session, size_t count, std::chrono::steady_clock::time_point deadline,
    const std::function<void(ENetPeer*, const SessionMessage&)>& onMessage) {
    std::vector<SessionPlayer> players;
    const auto shown = [&] { return session.listPlayers(players) && players.size() == count; };
    serviceRawUntil(
        raw, [&] { return shown() || std::chrono::steady_clock::now() > deadline; }, onMessage);
    return shown();
}

// A raw peer's word that its player has been made.
bool sendRawPlayer(ENetPeer* link, uint32_t player, const char* name) {
    SessionMessage created;
    created.kind = MessageKind::PlayerCreated;
    created.playerId = player;
    created.name = name;
    return sendMessage(link, created, true);
}

// What a raw member says as it welcomes a joiner: who it is and its one player.
void welcomeAs(ENetHost* raw, ENetPeer* link, uint32_t peerId, uint32_t player,
               const char* name = "raw") {
    SessionMessage welcome;
    welcome.kind = MessageKind::Welcome;
    welcome.peerId = peerId;
    welcome.playerCount = 1;
    sendMessage(link, welcome, true);
    sendRawPlayer(link, player, name);
    enet_host_flush(raw);
}

bool sendRaw(ENetPeer* link, MessageKind kind, uint32_t peerId) {
    SessionMessage message;
    message.kind = kind;
    message.peerId = peerId;
    return sendMessage(link, message, true);
}

bool sendRawText(ENetPeer* link, uint32_t from, uint32_t to, const std::string& text) {
    SessionMessage message;
    message.kind = MessageKind::Payload;
    message.from = from;
    message.to = to;
    message.data.assign(text.begin(), text.end());
    return sendMessage(link, message, true);
}

bool hasText(const std::vector<Got>& got, const std::string& text) {
    const std::vector<std::string> texts = textsOf(got);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Services a raw peer's endpoint, taking what the session has waiting into got, until a
// message with the text is among it or the deadline passes; whether it is.
bool serviceRawUntilText(ENetHost* raw, Session& session, std::vector<Got>& got,
                         const std::string& text, std::chrono::steady_clock::time_point deadline,
                         const std::function<void(ENetPeer*, const SessionMessage&)>& onMessage) {
    serviceRawUntil(
        raw,
        [&] {
            takeWaiting(session, got);
            return hasText(got, text) || std::chrono::steady_clock::now() > deadline;
        },
        onMessage);
    return hasText(got, text);
}

// M, a raw member, tells the host that its links were lost while it still reaches every
// peer: its link to K (a member with a higher id), to the host, to itself and to a peer
// that does not exist. One end of a link alone cannot have a peer given up: nobody leaves,
// and K still gets the host's messages.
TEST(SessionLinks, ALinkReportedLostByOneEndAloneDropsNobody) {
    Peer host, k;
    ASSERT_TRUE(hostGame(host, "h1"));
    ENetHost* raw = openEndpoint(0, 8);
    ASSERT_NE(raw, nullptr);
    RawJoin m = joinRawFully(raw, host.port);
    ASSERT_NE(m.accept.peerId, 0u);
    const uint32_t mId = m.accept.peerId;
    const uint32_t m1 = mId << 16 | 1;
    ASSERT_TRUE(sendRawPlayer(m.link, m1, "raw"));
    const auto asM = [&](ENetPeer* link, const SessionMessage& message) {
        if (message.kind == MessageKind::Hello) welcomeAs(raw, link, mId, m1);
    };
    serviceRawWhile(
        raw, [&] { joinGame(k, host.port, "k1"); }, asM);
    ASSERT_NE(k.player, 0u) << "K did not get in";
    const uint32_t kId = k.player >> 16;
    ASSERT_GT(kId, mId);
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    for (Peer* peer : {&host, &k})
        ASSERT_TRUE(serviceRawUntilPlayers(raw, *peer->session, 3, deadline, asM));
    std::vector<Got> gotAtHost, gotAtK;
    takeWaiting(*host.session, gotAtHost);
    takeWaiting(*k.session, gotAtK);

    for (uint32_t lost : {kId, 1u, mId, 77u})
        ASSERT_TRUE(sendRaw(m.link, MessageKind::LinkLost, lost));
    ASSERT_TRUE(sendRawText(m.link, m1, host.player, "reported"));
    ASSERT_TRUE(serviceRawUntilText(raw, *host.session, gotAtHost, "reported", deadline, asM));
    ASSERT_TRUE(sendText(host, k.player, "still in")) << "the host gave K up";
    EXPECT_TRUE(serviceRawUntilText(raw, *k.session, gotAtK, "still in", deadline, asM));
    const std::vector<uint32_t> all = {host.player, m1, k.player};
    for (const std::vector<Got>* got : {&gotAtHost, &gotAtK})
        EXPECT_FALSE(std::any_of(got->begin(), got->end(), is(SessionEvent::PlayerDestroyed)));
    EXPECT_THAT(idsOf(*host.session), ::testing::UnorderedElementsAreArray(all));
    EXPECT_THAT(idsOf(*k.session), ::testing::UnorderedElementsAreArray(all));
    enet_host_destroy(raw);
}

// R, a raw member, closes its link to K, an engine member, on purpose (with the ENet
// disconnection data 0, as ENet tells of a link that timed out) and tells the host that
// the link was lost. R is older than K, or younger though it joined when an unfinished
// join had given its id back. K does not report a link that R closed itself: nobody
// leaves, and K stays in.
TEST(SessionLinks, AMemberThatClosesItsLinkToAnotherCannotHaveItDropped) {
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "R older than K" : "R younger, after an unfinished join");
        Peer host, k;
        ASSERT_TRUE(hostGame(host, "h1"));
        ENetHost* raw = openEndpoint(0, 8);
        ASSERT_NE(raw, nullptr);
        RawJoin r;
        uint32_t r1 = 0;
        ENetPeer* toK = nullptr;
        const auto asR = [&](ENetPeer* link, const SessionMessage& message) {
            if (message.kind != MessageKind::Hello) return;
            toK = link;
            welcomeAs(raw, link, r.accept.peerId, r1);
        };
        if (older) {
            r = joinRawFully(raw, host.port);
            r1 = r.accept.peerId << 16 | 1;
            ASSERT_NE(r.accept.peerId, 0u);
            serviceRawWhile(
                raw, [&] { joinGame(k, host.port, "k1"); }, asR);
        } else {
            ENetHost* unfinished = openEndpoint(0, 1);
            ASSERT_NE(unfinished, nullptr);
            const RawJoin held = joinRaw(unfinished, host.port);
            ASSERT_NE(held.accept.peerId, 0u);
            ASSERT_TRUE(joinGame(k, host.port, "k1"));
            ASSERT_TRUE(closeRawLink(unfinished, held.link));
            enet_host_destroy(unfinished);
            r = joinRawFully(raw, host.port);
            ASSERT_NE(r.accept.peerId, 0u);
            r1 = r.accept.peerId << 16 | 1;
            toK = r.peerLinks[k.player >> 16];
            ASSERT_NE(toK, nullptr);
            ASSERT_TRUE(sendRawPlayer(toK, r1, "raw"));
        }
        ASSERT_NE(k.player, 0u) << "K did not get in";
        const uint32_t kId = k.player >> 16;
        ASSERT_TRUE(sendRawPlayer(r.link, r1, "raw"));
        const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
        for (Peer* peer : {&host, &k})
            ASSERT_TRUE(serviceRawUntilPlayers(raw, *peer->session, 3, deadline, asR));
        std::vector<Got> atHost, atK;
        takeWaiting(*host.session, atHost);
        takeWaiting(*k.session, atK);

        ASSERT_TRUE(sendRaw(r.link, MessageKind::LinkLost, kId));
        ASSERT_TRUE(sendRawText(r.link, r1, host.player, "reported"));
        ASSERT_TRUE(serviceRawUntilText(raw, *host.session, atHost, "reported", deadline, asR));
        ASSERT_TRUE(closeRawLink(raw, toK));
        // K's word on the link, if it gave one, goes to the host before this.
        ASSERT_TRUE(sendText(k, host.player, "after"));
        EXPECT_TRUE(serviceRawUntilText(raw, *host.session, atHost, "after", deadline, asR));
        EXPECT_FALSE(std::any_of(atHost.begin(), atHost.end(), is(SessionEvent::PlayerDestroyed)))
            << "the host gave a peer up";
        EXPECT_THAT(idsOf(*host.session), UnorderedElementsAre(host.player, r1, k.player));
        takeWaiting(*k.session, atK);
        for (SessionEvent event :
             {SessionEvent::PlayerDestroyed, SessionEvent::BecameHost, SessionEvent::SessionLost})
            EXPECT_FALSE(std::any_of(atK.begin(), atK.end(), is(event)));
        if (!older) {
            EXPECT_GT(r.accept.peerId, kId) << "R ranks before K";
        }
        enet_host_destroy(raw);
    }
}

// J, a raw joiner, is let in without ever greeting R, a member (the host takes its word
// that every member welcomed it), and reports its link to R as lost. R, which J never
// reached, says as much of J once a link between members would have been given up. The
// host drops J, the younger: the host and R go on with the same players, and R never
// showed J's.
TEST(SessionLinks, AMemberThatAJoinerNeverReachedSaysSoToTheHost) {
    SessionLimits quick;
    quick.memberLinkTimeout = 3s;
    LimitsForTest limits(quick);
    Peer host, r;
    ASSERT_TRUE(hostGame(host, "h1"));
    ASSERT_TRUE(joinGame(r, host.port, "r1"));
    for (Peer* peer : {&host, &r}) ASSERT_TRUE(awaitPlayerCount(*peer->session, 2));
    std::vector<Got> atHost, atR;
    takeWaiting(*host.session, atHost);
    takeWaiting(*r.session, atR);
    atHost.clear();
    atR.clear();

    ENetHost* raw = openEndpoint(0, 8);
    ASSERT_NE(raw, nullptr);
    RawJoin j = joinRaw(raw, host.port);
    ASSERT_NE(j.accept.peerId, 0u);
    const uint32_t jId = j.accept.peerId;
    const uint32_t j1 = jId << 16 | 1;
    ASSERT_TRUE(sendRaw(j.link, MessageKind::Joined, 0));
    bool letIn = false;
    const auto asJ = [&](ENetPeer*, const SessionMessage& message) {
        letIn |= message.kind == MessageKind::PeerAdmitted && message.peerId == jId;
    };
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    serviceRawUntil(
        raw, [&] { return letIn || std::chrono::steady_clock::now() > deadline; }, asJ);
    ASSERT_TRUE(letIn);
    ASSERT_TRUE(sendRawPlayer(j.link, j1, "raw"));
    ASSERT_TRUE(sendRaw(j.link, MessageKind::LinkLost, r.player >> 16));

    serviceRawUntil(
        raw,
        [&] {
            takeWaiting(*host.session, atHost);
            return std::any_of(atHost.begin(), atHost.end(),
                               is(SessionEvent::PlayerDestroyed, j1)) ||
                   std::chrono::steady_clock::now() > deadline;
        },
        asJ);
    EXPECT_TRUE(mentions(atHost, SessionEvent::PlayerCreated, j1));
    ASSERT_TRUE(mentions(atHost, SessionEvent::PlayerDestroyed, j1)) << "the host kept J";
    ASSERT_TRUE(sendText(host, r.player, "after"));
    const std::vector<Got> later = receiveUntil(*r.session, is(SessionEvent::Message));
    atR.insert(atR.end(), later.begin(), later.end());
    EXPECT_THAT(textsOf(atR), ElementsAre("after"));
    EXPECT_FALSE(std::any_of(atR.begin(), atR.end(), [&](const Got& g) { return g.from == j1; }));
    for (Peer* peer : {&host, &r})
        EXPECT_THAT(idsOf(*peer->session), UnorderedElementsAre(host.player, r.player));
    enet_host_destroy(raw);
}

// K is this test's program, which joins after J: the younger of the two. The path between
// K and J breaks for good, and the host gives K up. K's program is told that the session
// was lost (200), not that it hosts (102).
TEST(SessionLinks, TheProgramOfAPeerThatTheSessionGaveUpIsToldTheSessionWasLost) {
    SessionLimits quick;
    quick.memberLinkTimeout = 3s;
    LimitsForTest limits(quick);
    LossyLinks links;
    Peer host, j;
    ASSERT_TRUE(hostGame(host, "h1"));
    ASSERT_TRUE(joinGame(j, host.port, "j1"));
    bool joined = false, lost = false;
    int k1 = 0;
    std::vector<Msg> seen;
    runAsProgram([&] {
        const std::set<int> before = boundUdpPorts();
        joined = call<int>("JoinNetGame", text("Game"), text(address(host.port))) == 1;
        const int kPort = newUdpPort(before);
        if (!joined || kPort == 0) return;
        k1 = call<int>("CreateNetPlayer", text("k1"));
        for (int player = 0; player < 2; ++player) awaitMessage(ofType(100), seen);
        links.between(kPort, j.port, {1.0});
        lost = awaitMessage(ofType(200), seen);
        call("StopNetGame");
    });
    ASSERT_TRUE(joined);
    EXPECT_TRUE(lost) << "the program was not told";
    EXPECT_FALSE(std::any_of(seen.begin(), seen.end(), ofType(102)));
    EXPECT_FALSE(
        receiveUntil(*host.session, is(SessionEvent::PlayerDestroyed, static_cast<uint32_t>(k1)))
            .empty());
    EXPECT_THAT(idsOf(*host.session), UnorderedElementsAre(host.player, j.player));
}

// Every datagram comes 100 ms late, give or take 50 ms, and 5% of them are lost; four
// peers play, and the path between K and J breaks for good. The session settles it the
// same everywhere: J, the younger, is given up by every other peer and told that the
// session is lost; the host, K and L go on, and what each of them sends reaches the others.
TEST(SessionLinks, APathThatBreaksBetweenSlowLossyLinksIsSettledTheSameEverywhere) {
    SessionLimits quicker;
    quicker.memberLinkTimeout = 8s;
    LimitsForTest limits(quicker);
    LossyLinks links;
    links.everywhere({0.05, 100ms, 50ms});
    Peer host, k, j, l;
    ASSERT_TRUE(hostGame(host, "h1"));
    ASSERT_TRUE(joinGame(k, host.port, "k1"));
    ASSERT_TRUE(joinGame(j, host.port, "j1"));
    ASSERT_TRUE(joinGame(l, host.port, "l1"));
    for (Peer* peer : {&host, &k, &j, &l}) ASSERT_TRUE(awaitPlayerCount(*peer->session, 4));
    for (Peer* peer : {&host, &k, &j, &l}) forgetWaiting(*peer);
    links.between(k.port, j.port, {1.0});

    const std::vector<Peer*> staying = {&host, &k, &l};
    for (Peer* peer : staying) {
        EXPECT_FALSE(
            receiveUntil(*peer->session, is(SessionEvent::PlayerDestroyed, j.player)).empty());
        EXPECT_THAT(idsOf(*peer->session), UnorderedElementsAre(host.player, k.player, l.player));
    }
    const std::vector<Got> atJ = receiveUntil(*j.session, is(SessionEvent::SessionLost));
    EXPECT_FALSE(atJ.empty()) << "J was not told";
    EXPECT_FALSE(std::any_of(atJ.begin(), atJ.end(), is(SessionEvent::BecameHost)));

    for (Peer* peer : staying) ASSERT_TRUE(sendText(*peer, 0, "after"));
    for (Peer* peer : staying) {
        std::vector<Got> got;
        const auto twoArrived = [&](const Got& g) {
            got.push_back(g);
            return std::count_if(got.begin(), got.end(), [](const Got& m) {
                       return m.event == SessionEvent::Message;
                   }) == 2;
        };
        EXPECT_FALSE(receiveUntil(*peer->session, twoArrived).empty());
        EXPECT_THAT(textsOf(got), ElementsAre("after", "after"));
        EXPECT_EQ(got.size(), 2u) << "more than the messages came";
    }
}

// J vanishes: from now on every datagram to or from it is lost. The longer wait of links
// between members does not keep it: the host gives it up and tells K, so J's player leaves
// at both, and J, alone, hosts itself.
TEST(SessionLinks, APeerThatVanishesIsGivenUpByEveryOtherPeer) {
    LossyLinks links;
    ThreePeers game;
    ASSERT_TRUE(game.start());
    links.path(game.j.port, 0, {1.0});
    links.path(0, game.j.port, {1.0});

    for (Peer* peer : {&game.host, &game.k}) {
        SCOPED_TRACE(peer == &game.host ? "at the host" : "at K");
        EXPECT_FALSE(
            receiveUntil(*peer->session, is(SessionEvent::PlayerDestroyed, game.j.player)).empty());
        EXPECT_THAT(idsOf(*peer->session), UnorderedElementsAre(game.host.player, game.k.player));
    }
    EXPECT_FALSE(receiveUntil(*game.j.session, is(SessionEvent::BecameHost)).empty());
}

// R, a raw peer, has been accepted and takes its time to finish its join, so J's join
// lists it as still joining; the path between J and R loses everything for 7 seconds
// from then. J gets in meanwhile and makes its player, R then gets in and makes its own.
// Once the path works, J shows R's player and R is told of J's.
TEST(SessionLinks, AJoinerMeetsAPeerThatWasStillJoiningOnceThePathWorks) {
    LossyLinks links;
    Peer host, j;
    ASSERT_TRUE(hostGame(host, "h1"));
    const std::set<int> before = boundUdpPorts();
    ENetHost* raw = openEndpoint(0, 8);
    ASSERT_NE(raw, nullptr);
    const int rPort = newUdpPort(before);
    RawJoin r = joinRaw(raw, host.port);
    ASSERT_NE(r.accept.peerId, 0u);
    const uint32_t rId = r.accept.peerId;
    const uint32_t r1 = rId << 16 | 1;
    links.path(rPort, 0, {1.0});
    links.path(0, rPort, {1.0});
    links.between(rPort, host.port, {});
    const auto healed = std::chrono::steady_clock::now() + 7s;

    bool rLetIn = false;
    std::set<uint32_t> playersAtR;
    const auto asR = [&](ENetPeer* link, const SessionMessage& message) {
        if (message.kind == MessageKind::Hello) {
            welcomeAs(raw, link, rId, r1, "r1");
        } else if (message.kind == MessageKind::PlayerCreated) {
            playersAtR.insert(message.playerId);
        } else if (message.kind == MessageKind::PeerAdmitted && message.peerId == rId) {
            rLetIn = link == r.link;
        }
    };

    serviceRawWhile(
        raw, [&] { joinGame(j, host.port, "j1"); }, asR);
    ASSERT_NE(j.player, 0u) << "J did not get in";

    SessionMessage done;
    done.kind = MessageKind::Joined;
    ASSERT_TRUE(sendMessage(r.link, done, true));
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    serviceRawUntil(
        raw, [&] { return rLetIn || std::chrono::steady_clock::now() > deadline; }, asR);
    ASSERT_TRUE(rLetIn);
    ASSERT_TRUE(sendRawPlayer(r.link, r1, "r1"));
    ASSERT_TRUE(serviceRawUntilPlayers(raw, *host.session, 3, deadline, asR));
    serviceRawUntil(
        raw, [&] { return std::chrono::steady_clock::now() > healed; }, asR);

    links.clear();
    std::vector<SessionPlayer> atJ;
    serviceRawUntil(
        raw,
        [&] {
            return (playersAtR.count(j.player) && j.session->listPlayers(atJ) && atJ.size() == 3) ||
                   std::chrono::steady_clock::now() > deadline + sessionDeadline;
        },
        asR);
    EXPECT_TRUE(playersAtR.count(j.player)) << "R was never told of J's player";
    EXPECT_THAT(idsOf(*j.session), UnorderedElementsAre(host.player, j.player, r1));
    enet_host_destroy(raw);
}

// Every datagram of every peer comes 300 ms late, give or take 100 ms, and 12% of them
// are lost. Two members join; then for a minute each of the three sends a numbered
// reliable message to all every two seconds. The session holds: nobody's player leaves
// anywhere, and at each peer every message of each other peer arrives, in order.
TEST(SessionLinks, ASessionHoldsOverSlowLossyLinks) {
    LossyLinks links;
    links.everywhere({0.12, 300ms, 100ms});
    Peer host, k, j;
    ASSERT_TRUE(hostGame(host, "h1"));
    ASSERT_TRUE(joinGame(k, host.port, "k1"));
    ASSERT_TRUE(joinGame(j, host.port, "j1"));
    std::vector<Peer*> peers = {&host, &k, &j};
    for (Peer* peer : peers) ASSERT_TRUE(awaitPlayerCount(*peer->session, 3));
    for (Peer* peer : peers) forgetWaiting(*peer);

    constexpr int count = 30;
    std::map<Peer*, std::vector<Got>> got;
    for (int number = 0; number < count; ++number) {
        for (Peer* peer : peers) ASSERT_TRUE(sendText(*peer, 0, std::to_string(number)));
        const auto next = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < next) {
            for (Peer* peer : peers) takeWaiting(*peer->session, got[peer]);
            std::this_thread::sleep_for(10ms);
        }
    }
    const auto arrived = [&](Peer* peer) {
        return std::count_if(got[peer].begin(), got[peer].end(), [](const Got& g) {
                   return g.event == SessionEvent::Message;
               }) == 2 * count;
    };
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    while (!std::all_of(peers.begin(), peers.end(), arrived) &&
           std::chrono::steady_clock::now() < deadline) {
        for (Peer* peer : peers) takeWaiting(*peer->session, got[peer]);
        std::this_thread::sleep_for(10ms);
    }

    std::vector<std::string> numbers;
    for (int number = 0; number < count; ++number) numbers.push_back(std::to_string(number));
    for (Peer* peer : peers) {
        SCOPED_TRACE(peer == &host ? "at the host" : peer == &k ? "at K" : "at J");
        std::map<uint32_t, std::vector<std::string>> bySender;
        for (const Got& g : got[peer]) {
            EXPECT_EQ(g.event, SessionEvent::Message) << "from " << g.from;
            if (g.event == SessionEvent::Message) bySender[g.from].push_back(g.data);
        }
        for (Peer* other : peers) {
            if (other != peer) {
                EXPECT_EQ(bySender[other->player], numbers);
            }
        }
    }
}

// The host's datagrams come 8 seconds late: it answers the finder's connection well
// within the time that a host has to answer, and its description comes as much later
// again. The finder waits for that from the answer on.
TEST(SessionLinks, AFinderWaitsForTheDescriptionOfAHostThatHasAnswered) {
    LossyLinks links;
    Peer host;
    ASSERT_TRUE(hostGame(host, "h1"));
    links.path(host.port, 0, {0, 8000ms});
    std::unique_ptr<SessionFinder> finder = openSessionFinder(address(host.port));
    ASSERT_NE(finder, nullptr);
    std::vector<SessionDescription> found;
    ASSERT_TRUE(finder->enumerate(found));
    EXPECT_EQ(found.size(), 1u) << "the finder gave up a host that had answered";
}

// Joins over links with a round trip of 0.8 s that lose 15% of the datagrams, and of
// 1.4 s that lose 10%: each of three joiners gets in at its first try.
TEST(SessionLinks, JoinsCompleteOverSlowLossyLinks) {
    const LinkConditions conditions[] = {{0.15, 400ms, 50ms}, {0.10, 700ms, 50ms}};
    for (const LinkConditions& link : conditions) {
        SCOPED_TRACE(link.delay.count());
        LossyLinks links;
        links.everywhere(link);
        Peer host;
        ASSERT_TRUE(hostGame(host, "h1"));
        std::vector<Peer> joiners(3);
        for (size_t i = 0; i < joiners.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(joinGame(joiners[i], host.port, "player"));
        }
        EXPECT_TRUE(awaitPlayerCount(*host.session, 4));
    }
}

// J, a raw joiner, greets M but never R, and is let in (the host takes its word). Then the
// host leaves and R, the oldest, hosts. R cannot reach J: once a link would have been
// given up, R gives J up, and M sees J's player leave as well; R and M go on with the
// same players.
TEST(SessionLinks, ANewHostGivesUpAMemberThatNeverReachedIt) {
    SessionLimits quick;
    quick.memberLinkTimeout = 3s;
    LimitsForTest limits(quick);
    Peer host, r, m;
    ASSERT_TRUE(hostGame(host, "h1"));
    ASSERT_TRUE(joinGame(r, host.port, "r1"));
    ASSERT_TRUE(joinGame(m, host.port, "m1"));
    for (Peer* peer : {&host, &r, &m}) ASSERT_TRUE(awaitPlayerCount(*peer->session, 3));
    const uint32_t mId = m.player >> 16;

    ENetHost* raw = openEndpoint(0, 8);
    ASSERT_NE(raw, nullptr);
    RawJoin j = joinRaw(raw, host.port);
    ASSERT_NE(j.accept.peerId, 0u);
    const uint32_t jId = j.accept.peerId;
    const uint32_t j1 = jId << 16 | 1;
    ENetPeer* toM = nullptr;
    for (const PeerAddress& listed : j.accept.peers)
        if (listed.peerId == mId) {
            const ENetAddress address{ENET_HOST_TO_NET_32(listed.ip), listed.port};
            toM = enet_host_connect(raw, &address, channelCount, 0);
        }
    ASSERT_NE(toM, nullptr);
    bool welcomed = false, letIn = false;
    const auto asJ = [&](ENetPeer* link, const SessionMessage& message) {
        welcomed |= link == toM && message.kind == MessageKind::Welcome;
        letIn |=
            link == j.link && message.kind == MessageKind::PeerAdmitted && message.peerId == jId;
    };
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    bool greeted = false;
    serviceRawUntil(
        raw,
        [&] {
            if (!greeted && toM->state == ENET_PEER_STATE_CONNECTED) {
                SessionMessage hello;
                hello.kind = MessageKind::Hello;
                hello.peerId = jId;
                hello.proof = joinProof(j.accept.key, jId, mId);
                greeted = sendMessage(toM, hello, true);
            }
            return welcomed || std::chrono::steady_clock::now() > deadline;
        },
        asJ);
    ASSERT_TRUE(welcomed);
    ASSERT_TRUE(sendRaw(j.link, MessageKind::Joined, 0));
    serviceRawUntil(
        raw, [&] { return letIn || std::chrono::steady_clock::now() > deadline; }, asJ);
    ASSERT_TRUE(letIn);
    for (ENetPeer* link : {j.link, toM}) ASSERT_TRUE(sendRawPlayer(link, j1, "raw"));
    ASSERT_TRUE(serviceRawUntilPlayers(raw, *m.session, 4, deadline, asJ));

    std::atomic<bool> left{false};
    std::thread leaving([&] {
        host.session.reset();
        left = true;
    });
    std::vector<Got> gotAtM;
    serviceRawUntil(
        raw,
        [&] {
            takeWaiting(*m.session, gotAtM);
            return (left && mentions(gotAtM, SessionEvent::PlayerDestroyed, j1)) ||
                   std::chrono::steady_clock::now() > deadline + sessionDeadline;
        },
        asJ);
    leaving.join();
    EXPECT_TRUE(mentions(gotAtM, SessionEvent::PlayerDestroyed, j1)) << "M kept J";
    EXPECT_FALSE(receiveUntil(*r.session, is(SessionEvent::BecameHost)).empty());
    for (Peer* peer : {&r, &m})
        EXPECT_THAT(idsOf(*peer->session), UnorderedElementsAre(r.player, m.player));
    enet_host_destroy(raw);
}

// Nothing listens at the port that a finder asks, and the machine says so: the finder
// takes that as its answer. It sends its request and closes the query, where one that
// waited for its deadline would have sent the request again and again.
TEST(SessionLinks, AFinderThatTheMachineRefusesStopsAsking) {
    const int port = freeUdpPort();
    std::unique_ptr<SessionFinder> finder = openSessionFinder(address(port));
    ASSERT_NE(finder, nullptr);
    const size_t before = LossyLinks::datagramsSeen();
    std::vector<SessionDescription> found;
    ASSERT_TRUE(finder->enumerate(found));
    EXPECT_TRUE(found.empty());
    EXPECT_GT(LossyLinks::datagramsSeen(), before);
    EXPECT_LE(LossyLinks::datagramsSeen() - before, 3u);
}

} // namespace
