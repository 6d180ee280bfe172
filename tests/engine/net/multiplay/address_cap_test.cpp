// What one IPv4 address may hold of a host's connections (address_share.h), as a table of
// the cases that the rule has to hold all at once: honest joiners that come together from
// one address all get in, whatever their link; a client that holds its address's places
// does not keep a joiner from it out; and neither does one whose joins have stopped.
// The same holders over a clear link are in session_joins_test.cpp, with a crowd that
// shows that one client holds no more than its address's places and joins under way.
#include "address_crowds.h"
#include "lossy_links.h"
#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/peer_session.h"
#include "platform/sessions/session.h"
#include "raw_peer.h"
#include "session_waits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// What a client at 127.0.0.1 does at the host before the joiners from there start.
enum class Client {
    Nobody,
    SilentConnections,   // holds its address's places with connections that say nothing
    ReopenedConnections, // the same, opening each again the moment the host closes it
    HalfOpenBurst,       // a burst of 80 connection requests whose answers it never takes
    SilentJoins,         // has its address's joins accepted and vanishes without a word
    StoppedJoins,        // completes joins over and over, then vanishes without a word
};

struct CapCase {
    const char* name;
    Client client;
    LinkConditions joinerLink; // of every joiner, both ways (the client's link is clear)
    size_t joiners;            // honest ones, starting at the same moment
};

const LinkConditions clearLink{};
const LinkConditions slowLink{0, 150ms};
const LinkConditions slowLossyLink{0.02, 300ms, 50ms};
const LinkConditions badLink{0.2, 300ms};

constexpr size_t halfOpenBurst = 80;

// The disconnection data of a peer that leaves the session.
constexpr enet_uint32 leavingMark = 1;

// A client that completes joins, so many at a time, until the host has let in more of them
// than it lets in at once from one address (it then lets one in a second, and the others
// wait); each says that every member has welcomed it as soon as it is accepted (the host
// takes its word) and leaves once it is let in, and another starts. Then the client
// vanishes without a word, with joins waiting to be let in.
bool completeJoinsAndVanish(int hostPort, size_t atOnce, size_t admissions) {
    std::unique_ptr<SessionFinder> finder = openSessionFinder(address(hostPort));
    std::vector<SessionDescription> found;
    ENetAddress target{};
    if (!finder || !finder->enumerate(found) || found.size() != 1 ||
        !parseSessionAddress(address(hostPort), target))
        return false;
    ENetHost* raw = openEndpointAt("127.0.0.1", 4 * atOnce);
    if (!raw) return false;
    std::map<ENetPeer*, uint32_t> joins; // with the peer id its JoinAccept gave
    for (size_t i = 0; i < atOnce; ++i) joins[enet_host_connect(raw, &target, channelCount, 0)];
    size_t admitted = 0;
    const auto deadline = std::chrono::steady_clock::now() + sessionDeadline;
    ENetEvent event;
    while (admitted < admissions && std::chrono::steady_clock::now() < deadline) {
        if (enet_host_service(raw, &event, 10) <= 0) continue;
        const auto join = joins.find(event.peer);
        if (join == joins.end()) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            continue;
        }
        SessionMessage message;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            message.kind = MessageKind::JoinRequest;
            message.instance = found[0].instance;
            sendMessage(event.peer, message, true);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (decodeMessage(event.packet->data, event.packet->dataLength, message)) {
                if (message.kind == MessageKind::JoinAccept) {
                    join->second = message.peerId;
                    SessionMessage done;
                    done.kind = MessageKind::Joined;
                    sendMessage(event.peer, done, true);
                } else if (message.kind == MessageKind::PeerAdmitted &&
                           message.peerId == join->second) {
                    ++admitted;
                    enet_peer_disconnect(event.peer, leavingMark);
                    joins.erase(join);
                    joins[enet_host_connect(raw, &target, channelCount, 0)];
                }
            }
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            joins.erase(join);
            joins[enet_host_connect(raw, &target, channelCount, 0)];
            break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
    enet_host_destroy(raw);
    return admitted >= admissions;
}

// Has its address's joins accepted at the host, and vanishes.
bool haveJoinsAcceptedAndVanish(int hostPort) {
    ENetHost* raw = openEndpointAt("127.0.0.1", unvouchedLinksPerAddress);
    if (!raw) return false;
    bool accepted = true;
    for (size_t join = 0; join < unvouchedLinksPerAddress && accepted; ++join)
        accepted = joinRaw(raw, hostPort).accept.peerId != 0;
    enet_host_destroy(raw);
    return accepted;
}

// The client of a case, from the moment it holds what it holds (or has vanished as it
// was to) until the end of the case.
class AddressClient {
public:
    AddressClient(Client client, int hostPort) {
        switch (client) {
        case Client::Nobody: ready_ = true; break;
        case Client::SilentConnections:
            crowd(Crowd::Silent, hostPort, unvouchedLinksPerAddress);
            break;
        case Client::ReopenedConnections:
            crowd(Crowd::Reopened, hostPort, unvouchedLinksPerAddress);
            break;
        case Client::HalfOpenBurst: crowd(Crowd::Unanswered, hostPort, halfOpenBurst); break;
        case Client::SilentJoins: ready_ = haveJoinsAcceptedAndVanish(hostPort); break;
        case Client::StoppedJoins:
            ready_ = completeJoinsAndVanish(hostPort, unvouchedLinksPerAddress,
                                            sessionLimits().joinsPerAddress + 4);
            break;
        }
    }

    bool ready() const { return ready_; }
    // The port that its connections come from while it holds them; 0 when it holds none.
    int port() const { return crowd_ ? crowd_->port() : 0; }

private:
    void crowd(Crowd kind, int hostPort, size_t size) {
        crowd_ = std::make_unique<ClientCrowd>(kind, "127.0.0.1", hostPort, size);
        ready_ = crowd_->settled();
    }

    std::unique_ptr<ClientCrowd> crowd_;
    bool ready_ = false;
};

// Every joiner starts at the same moment, each on a thread of its own, as programs on
// machines behind one address would; the sessions of those that got in.
std::vector<std::unique_ptr<Session>> joinTogether(int port, size_t joiners) {
    std::vector<std::unique_ptr<Session>> joined(joiners);
    std::atomic<bool> start{false};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < joiners; ++i)
        threads.emplace_back([&, i] {
            while (!start) std::this_thread::sleep_for(1ms);
            joined[i] = joinAt(port);
        });
    start = true;
    for (std::thread& thread : threads) thread.join();
    return joined;
}

// Leaves every session at once: each waits for its own links to close.
void leaveTogether(std::vector<std::unique_ptr<Session>>& sessions) {
    std::vector<std::thread> threads;
    for (std::unique_ptr<Session>& session : sessions)
        threads.emplace_back([&session] { session.reset(); });
    for (std::thread& thread : threads) thread.join();
}

void PrintTo(const CapCase& one, std::ostream* out) { *out << one.name; }

class SessionAddressCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(SessionAddressCap, EveryHonestJoinerFromTheAddressGetsIn) {
    const CapCase& one = GetParam();
    LossyLinks links;
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> host = createSession("Game");
    ASSERT_NE(host, nullptr);
    AddressClient client(one.client, port);
    ASSERT_TRUE(client.ready()) << "the client did not hold what it was to hold";
    links.everywhere(one.joinerLink);
    if (client.port()) links.between(client.port(), port, clearLink);

    std::vector<std::unique_ptr<Session>> joined = joinTogether(port, one.joiners);
    const auto in = std::count_if(joined.begin(), joined.end(),
                                  [](const std::unique_ptr<Session>& s) { return s != nullptr; });
    EXPECT_EQ(static_cast<size_t>(in), one.joiners) << "joiners locked out";
    links.clear();
    leaveTogether(joined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionAddressCap,
    ::testing::Values(
        CapCase{"FifteenTogether", Client::Nobody, clearLink, 15},
        CapCase{"FifteenTogetherOverASlowLink", Client::Nobody, slowLink, 15},
        CapCase{"FifteenTogetherOverASlowLossyLink", Client::Nobody, slowLossyLink, 15},
        CapCase{"BesideSilentConnectionsOverABadLink", Client::SilentConnections, badLink, 1},
        CapCase{"BesideReopenedConnectionsOverABadLink", Client::ReopenedConnections, badLink, 1},
        CapCase{"BesideAHalfOpenBurstOverABadLink", Client::HalfOpenBurst, badLink, 1},
        CapCase{"BesideSilentJoinsOverABadLink", Client::SilentJoins, badLink, 1},
        CapCase{"AfterStoppedJoins", Client::StoppedJoins, clearLink, 1},
        CapCase{"AfterStoppedJoinsOverASlowLink", Client::StoppedJoins, slowLink, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
