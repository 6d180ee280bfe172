// Sessions over links that are slow and lose datagrams (lossy_links.h makes them between
// the endpoints of this process): joins complete, and members go on seeing the same
// players and getting every reliable message.
#include "lossy_links.h"
#include "platform/sessions/session.h"
#include "session_waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

// Takes what the peer has waiting (the players that came as the game began) unread.
void forgetWaiting(Peer& peer) {
    std::vector<Got> ignored;
    takeWaiting(*peer.session, ignored);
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

} // namespace
