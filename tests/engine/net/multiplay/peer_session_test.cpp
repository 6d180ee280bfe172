#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/peer_session.h"
#include "platform/sessions/session.h"
#include "raw_peer.h"
#include "session_waits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

bool sendText(Session& session, uint32_t from, uint32_t to, const std::string& text,
              bool reliable) {
    return session.send(from, to, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                        reliable);
}

TEST(PeerSession, AnEnumerationFindsTheHostedSession) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Ember Game");
    ASSERT_NE(host, nullptr);
    uint32_t h1 = 0, h2 = 0;
    ASSERT_TRUE(host->createPlayer("one", h1));
    ASSERT_TRUE(host->createPlayer("two", h2));

    std::unique_ptr<SessionFinder> finder = openSessionFinder(address(port));
    ASSERT_NE(finder, nullptr);
    std::vector<SessionDescription> found;
    ASSERT_TRUE(finder->enumerate(found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Ember Game");
    EXPECT_EQ(found[0].currentPlayers, 2u);
    EXPECT_EQ(found[0].maxPlayers, 0u);

    // The session port is the default for an address without one.
    std::unique_ptr<SessionFinder> byDefault = openSessionFinder("127.0.0.1");
    ASSERT_NE(byDefault, nullptr);
    std::vector<SessionDescription> again;
    ASSERT_TRUE(byDefault->enumerate(again));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].instance == found[0].instance);
}

TEST(PeerSession, NothingIsFoundWhereNoSessionIsHosted) {
    const int port = useFreeSessionPort();
    std::unique_ptr<SessionFinder> finder = openSessionFinder(address(port));
    ASSERT_NE(finder, nullptr);
    std::vector<SessionDescription> found = {SessionDescription{}};
    EXPECT_TRUE(finder->enumerate(found));
    EXPECT_THAT(found, IsEmpty());
    EXPECT_EQ(finder->join(SessionInstance{}), nullptr);
}

TEST(PeerSession, AddressesThatAreNotUnderstoodOpenNoFinder) {
    for (const char* text : {"127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:port", "127.0.0.1:"})
        EXPECT_EQ(openSessionFinder(text), nullptr) << text;
}

TEST(PeerSession, AnotherInstanceIsRefused) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    std::unique_ptr<SessionFinder> finder = openSessionFinder(address(port));
    std::vector<SessionDescription> found;
    ASSERT_TRUE(finder->enumerate(found));
    SessionInstance other = found.at(0).instance;
    other.bytes[15] ^= 1;
    EXPECT_EQ(finder->join(other), nullptr);
}

TEST(PeerSession, PeersSeeEachOthersPlayersAndMessages) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    uint32_t h1 = 0;
    ASSERT_TRUE(host->createPlayer("host player", h1));

    std::unique_ptr<Session> joiner = joinAt(port);
    ASSERT_NE(joiner, nullptr);
    std::vector<SessionPlayer> players;
    ASSERT_TRUE(joiner->listPlayers(players));
    ASSERT_EQ(players.size(), 1u) << "joined with the host's players known";
    EXPECT_EQ(players[0].id, h1);
    EXPECT_EQ(players[0].name, "host player");

    uint32_t j1 = 0;
    ASSERT_TRUE(joiner->createPlayer("joiner player", j1));
    EXPECT_NE(j1, 0u);
    EXPECT_NE(j1, h1);
    std::vector<Got> got = receiveUntil(*host, is(SessionEvent::PlayerCreated, j1));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().name, "joiner player");

    ASSERT_TRUE(sendText(*joiner, j1, 0, "to all", true));
    ASSERT_TRUE(sendText(*joiner, j1, h1, "to the host player", true));
    got = receiveUntil(*host, is(SessionEvent::Message));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().data, "to all");
    EXPECT_EQ(got.back().from, j1);
    EXPECT_EQ(got.back().to, 0u);
    got = receiveUntil(*host, is(SessionEvent::Message));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().data, "to the host player");
    EXPECT_EQ(got.back().to, h1);

    // Only a player of this peer can send, and only to a player the session knows.
    EXPECT_FALSE(sendText(*joiner, h1, 0, "posing", true));
    EXPECT_FALSE(sendText(*joiner, j1, 0x7FFF0001, "nobody", true));
    EXPECT_FALSE(joiner->destroyPlayer(h1));

    ASSERT_TRUE(host->destroyPlayer(h1));
    got = receiveUntil(*joiner, is(SessionEvent::PlayerDestroyed, h1));
    EXPECT_FALSE(got.empty());
    EXPECT_THAT(idsOf(*joiner), ElementsAre(j1));
}

// An unreliable message may be lost, so it is sent until one arrives.
TEST(PeerSession, UnreliableMessagesArrive) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    uint32_t h1 = 0, j1 = 0;
    ASSERT_TRUE(host->createPlayer("host player", h1));
    std::unique_ptr<Session> joiner = joinAt(port);
    ASSERT_NE(joiner, nullptr);
    ASSERT_TRUE(joiner->createPlayer("joiner player", j1));
    ASSERT_FALSE(receiveUntil(*host, is(SessionEvent::PlayerCreated, j1)).empty());

    bool arrived = false;
    for (int attempt = 0; attempt < 50 && !arrived; ++attempt) {
        ASSERT_TRUE(sendText(*joiner, j1, h1, "unreliable", false));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SessionReceipt receipt;
        uint8_t buffer[32];
        size_t size = sizeof buffer;
        if (host->receive(receipt, buffer, size) == ReceiveResult::Received) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "unreliable");
            arrived = true;
        }
    }
    EXPECT_TRUE(arrived);
}

TEST(PeerSession, ATooSmallBufferIsToldTheSizeNeeded) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    uint32_t h1 = 0, j1 = 0;
    ASSERT_TRUE(host->createPlayer("host player", h1));
    std::unique_ptr<Session> joiner = joinAt(port);
    ASSERT_NE(joiner, nullptr);
    ASSERT_TRUE(joiner->createPlayer("joiner player", j1));
    ASSERT_FALSE(receiveUntil(*host, is(SessionEvent::PlayerCreated, j1)).empty());

    const std::string large(3000, 'x');
    ASSERT_TRUE(sendText(*joiner, j1, h1, large, true));
    std::vector<uint8_t> buffer(100);
    SessionReceipt receipt;
    size_t size = buffer.size();
    ReceiveResult result = ReceiveResult::NothingWaiting;
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    while (result == ReceiveResult::NothingWaiting && std::chrono::steady_clock::now() < deadline) {
        size = buffer.size();
        result = host->receive(receipt, buffer.data(), size);
    }
    ASSERT_EQ(result, ReceiveResult::BufferTooSmall);
    EXPECT_EQ(size, large.size());
    buffer.resize(size);
    ASSERT_EQ(host->receive(receipt, buffer.data(), size), ReceiveResult::Received);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), large);

    std::vector<uint8_t> tooLarge(maxPayloadDataSize + 1);
    EXPECT_FALSE(joiner->send(j1, h1, tooLarge.data(), tooLarge.size(), true));
}

// Three peers: every peer is connected to every other, so when the host leaves the two
// others go on; the oldest of them hosts and only it is told.
TEST(PeerSession, TheOldestSurvivorTakesOverFromALeavingHost) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> a = createSession("Game");
    ASSERT_NE(a, nullptr);
    uint32_t a1 = 0, b1 = 0, c1 = 0;
    ASSERT_TRUE(a->createPlayer("a", a1));
    std::unique_ptr<Session> b = joinAt(port);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->createPlayer("b", b1));
    ASSERT_TRUE(awaitPlayerCount(*a, 2));
    std::unique_ptr<Session> c = joinAt(port);
    ASSERT_NE(c, nullptr);
    EXPECT_THAT(idsOf(*c), ElementsAre(a1, b1)) << "the players of every peer, at the join";
    ASSERT_TRUE(c->createPlayer("c", c1));
    ASSERT_TRUE(awaitPlayerCount(*b, 3));
    std::vector<uint32_t> ids = {a1, b1, c1};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "ids are never shared";

    a.reset();
    std::vector<Got> atB = receiveUntil(*b, is(SessionEvent::BecameHost));
    ASSERT_FALSE(atB.empty());
    const std::vector<Got> gone = {atB.begin(), atB.end() - 1};
    ASSERT_FALSE(gone.empty());
    EXPECT_EQ(gone.back().event, SessionEvent::PlayerDestroyed);
    EXPECT_EQ(gone.back().from, a1);

    // c hears that a's player left, but is not told that it hosts.
    ASSERT_TRUE(sendText(*b, b1, c1, "still here", true));
    std::vector<Got> atC = receiveUntil(*c, is(SessionEvent::Message));
    ASSERT_FALSE(atC.empty());
    EXPECT_EQ(atC.back().data, "still here");
    for (size_t i = 0; i + 1 < atC.size(); ++i) EXPECT_NE(atC[i].event, SessionEvent::BecameHost);
    EXPECT_TRUE(std::any_of(atC.begin(), atC.end(), [&](const Got& g) {
        return g.event == SessionEvent::PlayerDestroyed && g.from == a1;
    }));

    // A new player of the new host gets an id no one had.
    uint32_t b2 = 0;
    ASSERT_TRUE(b->createPlayer("b2", b2));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), b2), 0);
}

// A newcomer is in the game of two peers that have one player between them: it sees that
// player, and both peers see the newcomer's own.
void expectInTheGameOf(Session& newcomer, uint32_t player, Session& peer, Session& other) {
    EXPECT_THAT(idsOf(newcomer), ElementsAre(player));
    uint32_t own = 0;
    ASSERT_TRUE(newcomer.createPlayer("n", own));
    EXPECT_TRUE(awaitPlayerCount(peer, 2));
    EXPECT_TRUE(awaitPlayerCount(other, 2));
}

// A creates the game at the session port and B and C join it; A leaves and B hosts. The
// session port, free again, is taken by B or C: a newcomer who looks for the game where A
// created it finds it, at B or through C, and joins it.
TEST(PeerSession, AGameIsFoundAtItsAddressAfterItsCreatorLeft) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> a = createSession("Game");
    ASSERT_NE(a, nullptr);
    std::unique_ptr<Session> b = joinAt(port);
    ASSERT_NE(b, nullptr);
    uint32_t b1 = 0;
    ASSERT_TRUE(b->createPlayer("b", b1));
    std::unique_ptr<Session> c = joinAt(port);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(awaitPlayerCount(*c, 1));

    a.reset();
    ASSERT_FALSE(receiveUntil(*b, is(SessionEvent::BecameHost)).empty());
    ASSERT_TRUE(awaitPortBound(port)) << "nobody took the session port";
    std::unique_ptr<Session> newcomer = joinAt(port);
    ASSERT_NE(newcomer, nullptr) << "the game was not found at its address";
    expectInTheGameOf(*newcomer, b1, *b, *c);
}

// A creates the game at the session port and B joins it; A leaves, and A's program looks
// for the game at its address again at once, or a moment later. B, which hosts now, takes
// the session port as soon as A has freed it; until then the machine refuses the finder,
// which asks on where the game was moments before. A's program finds the game and joins it.
TEST(PeerSession, AGameIsFoundAtItsAddressRightAfterItsCreatorLeft) {
    for (const auto pause : {std::chrono::milliseconds(0), std::chrono::milliseconds(500)}) {
        SCOPED_TRACE(pause.count());
        const int port = useFreeSessionPort();
        std::unique_ptr<Session> a = createSession("Game");
        ASSERT_NE(a, nullptr);
        std::unique_ptr<Session> b = joinAt(port);
        ASSERT_NE(b, nullptr);
        uint32_t b1 = 0;
        ASSERT_TRUE(b->createPlayer("b", b1));

        a.reset();
        std::this_thread::sleep_for(pause);
        std::unique_ptr<Session> again = joinAt(port);
        ASSERT_NE(again, nullptr) << "the game was not found at its address";
        EXPECT_THAT(idsOf(*again), ElementsAre(b1));
        uint32_t own = 0;
        ASSERT_TRUE(again->createPlayer("a again", own));
        EXPECT_TRUE(awaitPlayerCount(*b, 2));
    }
}

// A finder pointed at a member, not at the host, is told by the member where the host is,
// and joins the game there.
TEST(PeerSession, AFinderPointedAtAMemberIsSentOnToTheHost) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    uint32_t h1 = 0;
    ASSERT_TRUE(host->createPlayer("h", h1));
    const std::set<int> before = boundUdpPorts();
    std::unique_ptr<Session> member = joinAt(port);
    const int memberPort = newUdpPort(before);
    ASSERT_NE(member, nullptr);
    ASSERT_NE(memberPort, 0);

    std::unique_ptr<Session> newcomer = joinAt(memberPort);
    ASSERT_NE(newcomer, nullptr) << "the member did not send the finder on";
    expectInTheGameOf(*newcomer, h1, *host, *member);
}

// A raw peer that speaks the protocol itself: it joins properly, then writes payloads
// in other players' names, announces a player that is not its own, and sends one
// genuine message.
TEST(PeerSession, APeerCannotSpeakForAnotherPeersPlayers) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    uint32_t h1 = 0;
    ASSERT_TRUE(host->createPlayer("host player", h1));
    std::unique_ptr<Session> honest = joinAt(port);
    ASSERT_NE(honest, nullptr);
    uint32_t j1 = 0;
    ASSERT_TRUE(honest->createPlayer("honest", j1));
    ASSERT_TRUE(awaitPlayerCount(*host, 2));

    ENetHost* raw = openEndpoint(0, 4);
    ASSERT_NE(raw, nullptr);
    const RawJoin joined = joinRawFully(raw, port);
    ASSERT_NE(joined.accept.peerId, 0u);
    ENetPeer* link = joined.link;
    const uint32_t myPeer = joined.accept.peerId;

    auto send = [&](MessageKind kind, uint32_t id, uint32_t from, const std::string& text) {
        SessionMessage message;
        message.kind = kind;
        message.playerId = id;
        message.name = "name";
        message.from = from;
        message.data.assign(text.begin(), text.end());
        sendMessage(link, message, true);
    };
    const uint32_t mine = myPeer << 16 | 1;
    const uint32_t notMine = (myPeer + 1) << 16 | 1;
    send(MessageKind::PlayerCreated, mine, 0, "");
    send(MessageKind::PlayerCreated, notMine, 0, "");
    send(MessageKind::Payload, 0, h1, "as the host's own player");
    send(MessageKind::Payload, 0, j1, "as the honest peer's player");
    send(MessageKind::Payload, 0, notMine, "as a player it may not have");
    send(MessageKind::PlayerDestroyed, j1, 0, "");
    send(MessageKind::Payload, 0, mine, "genuine");
    enet_host_flush(raw);

    std::vector<Got> got = receiveUntil(*host, is(SessionEvent::Message));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().data, "genuine");
    EXPECT_EQ(got.back().from, mine);
    for (const Got& g : got) {
        EXPECT_NE(g.from, notMine);
        if (g.event == SessionEvent::PlayerDestroyed) {
            EXPECT_NE(g.from, j1) << "the honest player stays";
        }
    }
    EXPECT_THAT(idsOf(*host), ElementsAre(h1, j1, mine));
    enet_peer_disconnect_now(link, 0);
    enet_host_destroy(raw);
}

// Links that connect and never say a word are closed, each at the stranger deadline.
TEST(PeerSession, LinksThatNeverSayWhoTheyAreAreClosed) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    ENetAddress target{};
    ASSERT_TRUE(parseSessionAddress(address(port), target));

    ENetHost* raw = openEndpoint(0, unvouchedLinksPerAddress);
    ASSERT_NE(raw, nullptr);
    for (size_t i = 0; i < unvouchedLinksPerAddress; ++i)
        ASSERT_NE(enet_host_connect(raw, &target, channelCount, 0), nullptr);
    size_t connected = 0, closed = 0;
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    ENetEvent event;
    while (closed < unvouchedLinksPerAddress && std::chrono::steady_clock::now() < deadline) {
        if (enet_host_service(raw, &event, 10) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) ++closed;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    enet_host_destroy(raw);
    EXPECT_EQ(connected, unvouchedLinksPerAddress);
    EXPECT_EQ(closed, unvouchedLinksPerAddress) << "every silent link was closed";
}

// Anyone can send a session port a datagram larger than the protocol ever sends (a
// stray program, a scan): it is dropped, and the game goes on and can still be joined.
TEST(PeerSession, AnOversizedDatagramDoesNotEndTheGame) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    uint32_t mine = 0;
    ASSERT_TRUE(host->createPlayer("host", mine));

    ASSERT_TRUE(sendDatagram(INADDR_LOOPBACK, static_cast<uint16_t>(port),
                             std::vector<uint8_t>(8000, 'x')));

    // The stray datagram waits at the host before the joiner's first.
    std::unique_ptr<Session> joiner = joinAt(port);
    ASSERT_NE(joiner, nullptr);
    EXPECT_TRUE(awaitPlayerCount(*joiner, 1));
    std::vector<SessionPlayer> players;
    EXPECT_TRUE(host->listPlayers(players)) << "the host's session was lost";
}

// Anyone who can reach a session port can send it datagrams longer than ENet reads, as
// fast as the system carries them. Through seconds of that, while the programs go on
// asking for messages, the host and the joiner go on: neither loses the session nor the
// other's player, and messages go both ways afterwards.
TEST(PeerSession, AFloodOfOversizedDatagramsDoesNotEndTheGame) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    uint32_t h1 = 0, j1 = 0;
    ASSERT_TRUE(host->createPlayer("host", h1));
    std::unique_ptr<Session> joiner = joinAt(port);
    ASSERT_NE(joiner, nullptr);
    ASSERT_TRUE(joiner->createPlayer("joiner", j1));
    ASSERT_FALSE(receiveUntil(*host, is(SessionEvent::PlayerCreated, j1)).empty());

    constexpr int flooderCount = 4;
    std::atomic<int> flooding{flooderCount};
    std::vector<std::thread> flooders;
    for (int i = 0; i < flooderCount; ++i)
        flooders.emplace_back([&] {
            floodDatagrams(INADDR_LOOPBACK, static_cast<uint16_t>(port), 6000,
                           std::chrono::seconds(4));
            --flooding;
        });
    std::vector<Got> duringFlood;
    while (flooding > 0) {
        takeWaiting(*host, duringFlood);
        takeWaiting(*joiner, duringFlood);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& flooder : flooders) flooder.join();
    for (const Got& got : duringFlood)
        ADD_FAILURE() << "event " << static_cast<int>(got.event) << " from " << got.from;
    ASSERT_TRUE(duringFlood.empty());

    const auto messageOrLoss = [](const Got& got) {
        return got.event == SessionEvent::Message || got.event == SessionEvent::SessionLost;
    };
    ASSERT_TRUE(sendText(*joiner, j1, h1, "after the flood", true));
    std::vector<Got> atHost = receiveUntil(*host, messageOrLoss);
    ASSERT_FALSE(atHost.empty());
    EXPECT_EQ(atHost.back().data, "after the flood");
    ASSERT_TRUE(sendText(*host, h1, j1, "answer", true));
    std::vector<Got> atJoiner = receiveUntil(*joiner, messageOrLoss);
    ASSERT_FALSE(atJoiner.empty());
    EXPECT_EQ(atJoiner.back().data, "answer");
}

// What does end a session is its own socket failing: the program is told that it is lost.
TEST(PeerSession, ASessionWhoseSocketFailsIsLost) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    const std::map<int, int> sockets = boundUdpSockets();
    ASSERT_EQ(sockets.count(port), 1u);
    const int socket = sockets.at(port);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(nothing, 0);
    ASSERT_EQ(dup2(nothing, socket), socket) << "the endpoint's descriptor is no socket now";
    close(nothing);
    EXPECT_FALSE(receiveUntil(*host, is(SessionEvent::SessionLost)).empty());
    std::vector<SessionPlayer> players;
    EXPECT_FALSE(host->listPlayers(players));
}

// A host that is leaving waits up to 4 seconds for its links to close. A joiner that
// comes meanwhile must not be let in: nothing would tell it later that the game had
// ended. A link that never answers keeps the host waiting; another shows when the
// leaving began.
TEST(PeerSession, ALeavingHostLetsNoJoinerIn) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    ENetAddress target{};
    ASSERT_TRUE(parseSessionAddress(address(port), target));

    ENetHost* silent = openEndpoint(0, 1);
    ASSERT_NE(silent, nullptr);
    ENetPeer* mute = enet_host_connect(silent, &target, channelCount, 0);
    ASSERT_TRUE(awaitRawEvent(silent, mute, ENET_EVENT_TYPE_CONNECT));
    enet_host_flush(silent); // the host sees it connected; it is never serviced again

    std::unique_ptr<SessionFinder> finder = openSessionFinder(address(port));
    std::vector<SessionDescription> found;
    ASSERT_TRUE(finder && finder->enumerate(found) && found.size() == 1);
    ENetHost* raw = openEndpoint(0, 2);
    ASSERT_NE(raw, nullptr);
    ENetPeer* watcher = enet_host_connect(raw, &target, channelCount, 0);
    ASSERT_TRUE(awaitRawEvent(raw, watcher, ENET_EVENT_TYPE_CONNECT));

    std::thread leaving([&] { host.reset(); });
    const bool leavingBegan = awaitRawEvent(raw, watcher, ENET_EVENT_TYPE_DISCONNECT);
    ENetPeer* joiner = enet_host_connect(raw, &target, channelCount, 0);
    setTimeouts(joiner, 1000, 3000);
    SessionMessage answer;
    if (awaitRawEvent(raw, joiner, ENET_EVENT_TYPE_CONNECT)) {
        SessionMessage request;
        request.kind = MessageKind::JoinRequest;
        request.instance = found[0].instance;
        sendMessage(joiner, request, true);
        awaitRawEvent(raw, joiner, ENET_EVENT_TYPE_RECEIVE, &answer);
    }
    leaving.join();
    enet_host_destroy(raw);
    enet_host_destroy(silent);
    EXPECT_TRUE(leavingBegan);
    EXPECT_NE(answer.kind, MessageKind::JoinAccept);
}

// A member keeps a silent link to another member, K, and when the host announces a joiner
// it repeats the announcement to K on that link, before the joiner gets there, with a
// player in the joiner's name. K does not take it for the joiner: the joiner is welcomed by
// every member, sees their players, its player has its own name at K, and messages go
// between it and K.
TEST(PeerSession, AMemberCannotPoseAsALaterJoiner) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    uint32_t h1 = 0, k1 = 0, j1 = 0;
    ASSERT_TRUE(host->createPlayer("h1", h1));
    std::unique_ptr<Session> k = joinAt(port);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(k->createPlayer("k1", k1));
    ASSERT_TRUE(awaitPlayerCount(*host, 2));

    ENetHost* raw = openEndpoint(0, 8);
    ASSERT_NE(raw, nullptr);
    const RawJoin member = joinRawFully(raw, port);
    ASSERT_EQ(member.accept.peers.size(), 1u);
    std::unique_ptr<SessionFinder> finder = openSessionFinder(address(port));
    std::vector<SessionDescription> found;
    ASSERT_TRUE(finder && finder->enumerate(found) && found.size() == 1);
    ENetAddress kAddress{ENET_HOST_TO_NET_32(member.accept.peers[0].ip),
                         member.accept.peers[0].port};
    ENetPeer* spare = enet_host_connect(raw, &kAddress, channelCount, 0);
    ASSERT_TRUE(awaitRawEvent(raw, spare, ENET_EVENT_TYPE_CONNECT));

    std::unique_ptr<Session> joiner;
    serviceRawWhile(
        raw, [&] { joiner = finder->join(found[0].instance); },
        [&](ENetPeer* link, const SessionMessage& message) {
            if (link == member.link && message.kind == MessageKind::PeerJoined) {
                SessionMessage replay = message;
                replay.kind = MessageKind::Hello;
                sendMessage(spare, replay, true);
                SessionMessage ghost;
                ghost.kind = MessageKind::PlayerCreated;
                ghost.playerId = message.peerId << 16 | 1;
                ghost.name = "ghost";
                sendMessage(spare, ghost, true);
                enet_host_flush(raw);
            } else if (message.kind == MessageKind::Hello) {
                SessionMessage welcome; // to the joiner, as a member does
                welcome.kind = MessageKind::Welcome;
                welcome.peerId = member.accept.peerId;
                sendMessage(link, welcome, true);
            }
        });
    ASSERT_NE(joiner, nullptr);
    EXPECT_THAT(idsOf(*joiner), UnorderedElementsAre(h1, k1)) << "every member's players";

    ASSERT_TRUE(joiner->createPlayer("j1", j1));
    std::vector<Got> atK = receiveUntil(*k, is(SessionEvent::PlayerCreated, j1));
    ASSERT_FALSE(atK.empty());
    EXPECT_EQ(atK.back().name, "j1");
    ASSERT_TRUE(sendText(*joiner, j1, 0, "from the joiner", true));
    atK = receiveUntil(*k, is(SessionEvent::Message));
    ASSERT_FALSE(atK.empty());
    EXPECT_EQ(atK.back().data, "from the joiner");
    ASSERT_TRUE(sendText(*k, k1, 0, "from k", true));
    const std::vector<Got> atJoiner = receiveUntil(*joiner, is(SessionEvent::Message));
    ASSERT_FALSE(atJoiner.empty());
    EXPECT_EQ(atJoiner.back().data, "from k");
    enet_host_destroy(raw);
}

// A member named in the joiner's JoinAccept closes the joiner's link instead of welcoming
// it: the join fails, for the joiner could never reach that member.
TEST(PeerSession, AJoinFailsWhenAListedMemberDropsTheJoiner) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    ENetHost* raw = openEndpoint(0, 8);
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(joinRawFully(raw, port).accept.peerId, 0u);

    std::unique_ptr<Session> joiner;
    serviceRawWhile(
        raw, [&] { joiner = joinAt(port); },
        [&](ENetPeer* link, const SessionMessage& message) {
            if (message.kind == MessageKind::Hello) enet_peer_disconnect(link, 0);
        });
    EXPECT_EQ(joiner, nullptr);
    enet_host_destroy(raw);
}

// A program started while a session is open (as a program's ExecFile does) must not keep
// the session's socket: it would hold the session port after the session has ended, and
// the game could not be hosted there again while the program runs.
TEST(PeerSession, AProgramStartedDuringAGameDoesNotKeepTheSessionPort) {
    useFreeSessionPort();
    std::unique_ptr<Session> first = createSession("Game");
    ASSERT_NE(first, nullptr);
    char sleepPath[] = "/bin/sleep";
    char seconds[] = "600";
    char* argv[] = {sleepPath, seconds, nullptr};
    // The pipe's end closes in the child when it runs the program: reading it to the
    // end waits for that (under qemu-i386 posix_spawn returns before).
    int started[2];
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, sleepPath, nullptr, nullptr, argv, environ), 0);
    close(started[1]);
    char byte;
    EXPECT_EQ(read(started[0], &byte, 1), 0);
    close(started[0]);
    first.reset();
    std::unique_ptr<Session> again = createSession("Game");
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_NE(again, nullptr);
}

} // namespace
