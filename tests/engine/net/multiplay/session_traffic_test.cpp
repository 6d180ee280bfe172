// Built with the sanitizers: sessions take whatever a peer sends without reading or
// writing outside memory, and the game goes on for the peers that keep to the protocol.
#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/peer_session.h"
#include "platform/sessions/session.h"
#include "raw_peer.h"
#include "session_waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Draws well-formed messages of every kind whose ids, counts, names and data come from
// the ones in play and from edge values.
class MessageDraw {
public:
    MessageDraw(unsigned seed, std::vector<uint32_t> peerIds, std::vector<uint32_t> playerIds,
                const RawJoin& joined, uint64_t proof)
        : random_(seed), peerIds_(std::move(peerIds)), playerIds_(std::move(playerIds)),
          instance_(joined.instance), key_(joined.accept.key), proof_(proof) {}

    SessionMessage next() {
        SessionMessage message;
        message.kind = static_cast<MessageKind>(1 + below(15));
        message.description.name = text(300);
        message.description.maxPlayers = word();
        message.description.currentPlayers = word();
        message.instance = below(2) ? instance_ : SessionInstance{};
        if (below(4) == 0) message.instance.bytes[below(16)] = static_cast<uint8_t>(word());
        message.peerId = pick(peerIds_);
        message.key = key_;
        if (below(2)) message.key.bytes[below(16)] = static_cast<uint8_t>(word());
        message.proof = below(2) ? proof_ : (uint64_t{word()} << 32 | word());
        message.hostPeerId = pick(peerIds_);
        message.playerCount = pick<uint32_t>({0, 1, 2, 3, 1000, 0xffffffff});
        for (uint32_t count = below(4); count > 0; --count)
            message.peers.push_back({pick(peerIds_), below(2) ? INADDR_LOOPBACK : word(),
                                     static_cast<uint16_t>(word())});
        message.playerId = pick(playerIds_);
        message.name = text(300);
        message.from = pick(playerIds_);
        message.to = below(3) ? pick(playerIds_) : 0;
        const std::string data = text(3000);
        message.data.assign(data.begin(), data.end());
        return message;
    }

    uint32_t below(uint32_t limit) { return random_() % limit; }

private:
    uint32_t word() { return static_cast<uint32_t>(random_()); }

    template <typename T> T pick(const std::vector<T>& from) { return from[below(from.size())]; }

    std::string text(uint32_t longest) {
        return std::string(below(4) ? below(16) : below(longest + 1), static_cast<char>(word()));
    }

    std::mt19937 random_;
    std::vector<uint32_t> peerIds_;
    std::vector<uint32_t> playerIds_;
    SessionInstance instance_;
    JoinKey key_;
    uint64_t proof_;
};

// Raw datagrams of every size up to past ENet's buffer.
void sendStrayDatagrams(MessageDraw& draw, uint32_t ip, uint16_t port, int count) {
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> bytes(draw.below(2) ? draw.below(64) : draw.below(9000));
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(draw.below(256));
        sendDatagram(ip, port, bytes);
    }
}

// Services the raw endpoint for the milliseconds, greeting every peer it connects to (with
// the id given for its link) as the peer the host made it, and dropping whatever arrives.
void serviceRaw(ENetHost* raw, const RawJoin& joined, const std::map<ENetPeer*, uint32_t>& ids,
                enet_uint32 milliseconds) {
    ENetEvent event;
    while (enet_host_service(raw, &event, milliseconds) > 0) {
        milliseconds = 0;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type != ENET_EVENT_TYPE_CONNECT || !ids.count(event.peer)) continue;
        SessionMessage hello;
        hello.kind = MessageKind::Hello;
        hello.peerId = joined.accept.peerId;
        hello.proof = joinProof(joined.accept.key, hello.peerId, ids.at(event.peer));
        sendMessage(event.peer, hello, true);
    }
}

// Closes every link as a peer that stops does, waiting until the other side has taken
// note, so that no later joiner is told of a peer that is gone.
void leave(ENetHost* raw, const std::vector<ENetPeer*>& links) {
    for (ENetPeer* link : links) enet_peer_disconnect(link, 0);
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    ENetEvent event;
    while (std::chrono::steady_clock::now() < deadline &&
           std::any_of(links.begin(), links.end(), [](const ENetPeer* link) {
               return link->state != ENET_PEER_STATE_DISCONNECTED;
           }))
        if (enet_host_service(raw, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
}

// A peer joins properly, greets the other joiner and then sends the host, the joiner and,
// on a link that never said who it is, the host again hundreds of messages of every kind
// in any order, with stray datagrams of any size between them. Afterwards the honest
// peers still talk, and a newcomer gets in. Fixed seeds: a failure comes back.
TEST(SessionTraffic, AnythingAPeerSendsLeavesTheGameGoingOn) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const int port = useFreeSessionPort();
        std::unique_ptr<Session> host = createSession("Game");
        ASSERT_NE(host, nullptr);
        uint32_t h1 = 0, j1 = 0;
        ASSERT_TRUE(host->createPlayer("host player", h1));
        std::unique_ptr<Session> honest = joinAt(port);
        ASSERT_NE(honest, nullptr);
        ASSERT_TRUE(honest->createPlayer("honest", j1));
        ASSERT_TRUE(awaitPlayerCount(*host, 2));

        ENetHost* raw = openEndpoint(0, 8);
        ASSERT_NE(raw, nullptr);
        const RawJoin joined = joinRaw(raw, port);
        ASSERT_NE(joined.accept.peerId, 0u);
        ASSERT_EQ(joined.accept.peers.size(), 1u) << "the honest joiner is listed";
        const PeerAddress other = joined.accept.peers[0];
        std::vector<ENetPeer*> links = {joined.link};
        ENetAddress to{ENET_HOST_TO_NET_32(other.ip), other.port};
        links.push_back(enet_host_connect(raw, &to, channelCount, 0));
        ASSERT_TRUE(parseSessionAddress(address(port), to));
        links.push_back(enet_host_connect(raw, &to, channelCount, 0));
        const std::map<ENetPeer*, uint32_t> greeted = {{links[1], other.peerId},
                                                       {links[2], joined.accept.hostPeerId}};

        const uint32_t me = joined.accept.peerId;
        const uint32_t mine = me << 16 | 1;
        MessageDraw draw(seed, {0, 1, 2, me, me + 1, 0x7fff, 0x8000, 0xffffffff},
                         {0, h1, j1, mine, mine + 1, (me + 1) << 16 | 1, 0xffffffff}, joined,
                         joinProof(joined.accept.key, me, other.peerId));
        for (int i = 0; i < 600; ++i) {
            ENetPeer* link = links[draw.below(links.size())];
            if (link->state == ENET_PEER_STATE_CONNECTED)
                sendMessage(link, draw.next(), draw.below(4) != 0);
            if (i % 20 == 0) {
                sendStrayDatagrams(draw, INADDR_LOOPBACK, static_cast<uint16_t>(port), 3);
                sendStrayDatagrams(draw, other.ip, other.port, 3);
            }
            serviceRaw(raw, joined, greeted, i % 10 == 0 ? 5 : 0);
        }
        serviceRaw(raw, joined, greeted, 200);
        leave(raw, links);
        enet_host_destroy(raw);

        const std::string after = "after seed " + std::to_string(seed);
        ASSERT_TRUE(honest->send(j1, h1, reinterpret_cast<const uint8_t*>(after.data()),
                                 after.size(), true));
        const std::vector<Got> got = receiveUntil(*host, [&](const Got& g) {
            return g.event == SessionEvent::Message && g.data == after;
        });
        EXPECT_FALSE(got.empty()) << "the honest joiner's message reached the host";
        EXPECT_NE(joinAt(port), nullptr) << "a newcomer got in";
        std::vector<SessionPlayer> players;
        EXPECT_TRUE(host->listPlayers(players));
        EXPECT_TRUE(honest->listPlayers(players));
    }
}

} // namespace
