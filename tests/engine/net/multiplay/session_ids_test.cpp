// The peer ids that sessions give, and so the ids of players: an id given back by a join
// that never completed goes to a later joiner, an id that a peer joined with never does.
#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/peer_session.h"
#include "platform/sessions/session.h"
#include "raw_peer.h"
#include "session_waits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>

namespace {

// The peer id of a session, as its first player's id shows it; 0 when it cannot make one.
uint32_t peerIdOf(Session& session) {
    uint32_t player = 0;
    return session.createPlayer("player", player) ? player >> 16 : 0;
}

// With room for two joiners' ids (2 and 3), a client asks to join and drops the link, again
// and again: each time its id comes back, and a real joiner still gets in. Ids that
// completed joins used are never given again.
TEST(SessionIds, JoinsThatNeverCompleteLeaveTheirIdsToLaterJoiners) {
    SessionLimits small;
    small.peerIdLimit = 4;
    LimitsForTest limits(small);
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    ENetHost* raw = openEndpoint(0, 1);
    ASSERT_NE(raw, nullptr);
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(attempt);
        const RawJoin joined = joinRaw(raw, port);
        ASSERT_EQ(joined.accept.peerId, 2u);
        ASSERT_TRUE(closeRawLink(raw, joined.link));
    }
    enet_host_destroy(raw);

    for (uint32_t expected : {2u, 3u}) {
        std::unique_ptr<Session> joiner = joinAt(port);
        ASSERT_NE(joiner, nullptr);
        EXPECT_EQ(peerIdOf(*joiner), expected);
        ASSERT_TRUE(awaitPlayerCount(*host, 1));
        joiner.reset();
        ASSERT_TRUE(awaitPlayerCount(*host, 0));
    }
    EXPECT_EQ(joinAt(port), nullptr) << "an id given again";
}

// A join takes 2 and never completes; meanwhile a peer joins as 3 and leaves. Then the
// join ends, and K joins with the 2 it gave back. When the host leaves, K hosts, though it
// never met 3: its first joiner still gets an id that no peer of the session had.
TEST(SessionIds, NoIdIsGivenTwiceWhoeverHosts) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(peerIdOf(*host), 1u);
    ENetHost* raw = openEndpoint(0, 1);
    ASSERT_NE(raw, nullptr);
    const RawJoin dropped = joinRaw(raw, port);
    ASSERT_EQ(dropped.accept.peerId, 2u);

    std::unique_ptr<Session> left = joinAt(port);
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(peerIdOf(*left), 3u);
    ASSERT_TRUE(awaitPlayerCount(*host, 2));
    left.reset();
    ASSERT_TRUE(awaitPlayerCount(*host, 1));
    ASSERT_TRUE(closeRawLink(raw, dropped.link));
    enet_host_destroy(raw);

    const std::set<int> before = boundUdpPorts();
    std::unique_ptr<Session> k = joinAt(port);
    ASSERT_NE(k, nullptr);
    const int kPort = newUdpPort(before);
    ASSERT_NE(kPort, 0);
    ASSERT_EQ(peerIdOf(*k), 2u) << "the id given back";
    host.reset();
    ASSERT_FALSE(receiveUntil(*k, is(SessionEvent::BecameHost)).empty());

    std::unique_ptr<Session> joiner = joinAt(kPort);
    ASSERT_NE(joiner, nullptr);
    EXPECT_GT(peerIdOf(*joiner), 3u) << "an id that a peer joined with, given again";
}

// A join takes 2 and never completes; meanwhile K joins as 3. When the join ends and gives
// 2 back, the next joiner still gets 4: with 2 it would rank before K, which was in the
// session before it. Once nobody in the session has a higher id, 2 is given again.
TEST(SessionIds, AnIdGivenBackGoesOnlyToAJoinerThatRanksAfterEveryPeer) {
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    ENetHost* raw = openEndpoint(0, 2);
    ASSERT_NE(raw, nullptr);
    const RawJoin unfinished = joinRaw(raw, port);
    ASSERT_EQ(unfinished.accept.peerId, 2u);
    std::unique_ptr<Session> k = joinAt(port);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(peerIdOf(*k), 3u);
    ASSERT_TRUE(closeRawLink(raw, unfinished.link));

    const RawJoin newcomer = joinRaw(raw, port);
    EXPECT_EQ(newcomer.accept.peerId, 4u) << "a newcomer ranks before K";
    ASSERT_TRUE(closeRawLink(raw, newcomer.link));
    enet_host_destroy(raw);
    k.reset();
    ASSERT_TRUE(awaitPlayerCount(*host, 0));
    std::unique_ptr<Session> later = joinAt(port);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(peerIdOf(*later), 2u) << "the id given back";
}

// A client at 127.0.0.2 joins completely and leaves again, as fast as it can, for ten
// seconds, in a session with room for twelve joiners' ids. The host completes two of its
// joins at once and then one every two seconds, so a joiner from another address still
// finds an id left.
TEST(SessionIds, OneAddressCannotUseUpTheIds) {
    SessionLimits small;
    small.peerIdLimit = 2 + 12;
    small.joinsPerAddress = 2;
    small.joinInterval = std::chrono::seconds(2);
    LimitsForTest limits(small);
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    ENetHost* raw = openEndpointAt("127.0.0.2", 1);
    ASSERT_NE(raw, nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int completed = 0;
    while (std::chrono::steady_clock::now() < end) {
        const RawJoin joined = joinRawFully(raw, port);
        if (joined.accept.peerId == 0) break;
        ++completed;
        ASSERT_TRUE(closeRawLink(raw, joined.link));
    }
    enet_host_destroy(raw);
    EXPECT_GE(completed, 2);
    EXPECT_NE(joinAt(port), nullptr) << "one address used up the ids";
}

} // namespace
