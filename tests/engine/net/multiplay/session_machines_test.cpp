// Sessions between machines of a network that the test makes (test_network.h): peers on
// the host's machine, whatever address they joined it at, are reached by a newcomer from
// another machine where the newcomer reached the host, straight or through a NAT in front
// of the host's machine that forwards its ports; so is the host by a finder that a member
// sends on; and so are the peers of a new host after the one that created the game left.
// A member on the newcomer's own machine is reached there, as before.
#include "platform/sessions/session.h"
#include "session_waits.h"
#include "test_network.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Where the newcomer's machine is: on a network of the host's machine, which has a second
// address on another network (out of the newcomer's reach); or outside a router whose NAT
// forwards every port of its outside address to the host's machine inside.
enum class Network { Direct, BehindNat };

std::string nameOf(Network network) { return network == Network::Direct ? "Direct" : "BehindANat"; }

void PrintTo(Network network, std::ostream* out) { *out << nameOf(network); }

// The host's machine and the newcomer's, with the machine between or beside them.
class Machines {
public:
    explicit Machines(Network network) {
        if (!made()) return;
        if (network == Network::Direct) {
            wired = cable(host, "eth0", "10.200.0.10/24", newcomer, "eth0", "10.200.0.20/24") &&
                    cable(host, "eth1", "10.201.0.10/24", third, "eth0", "10.201.0.30/24");
            hostAddress = "10.200.0.10";
            return;
        }
        // The third machine is the router: "lan" inside, "wan" outside.
        wired = cable(host, "eth0", "192.168.1.2/24", third, "lan", "192.168.1.1/24") &&
                host.route("default", "192.168.1.1") &&
                cable(third, "wan", "10.200.0.1/24", newcomer, "eth0", "10.200.0.20/24") &&
                forwardPortsInside(third, "wan", "10.200.0.1", "192.168.1.2");
        hostAddress = "10.200.0.1";
    }

    // Each machine has a network of its own: this process may make them (as root).
    bool made() const { return host.ready() && newcomer.ready() && third.ready(); }

    TestMachine host, newcomer, third;
    bool wired = false;
    std::string hostAddress; // where the newcomer reaches the host's machine
};

std::unique_ptr<Session> joinOn(TestMachine& machine, const std::string& address) {
    return machine.run([&address] { return joinAt(address); });
}

// Each session makes a player, and every one sees the players of all.
void expectEveryPlayerEverywhere(const std::vector<Session*>& sessions) {
    for (Session* session : sessions) {
        uint32_t player = 0;
        ASSERT_TRUE(session->createPlayer("player", player));
    }
    for (size_t i = 0; i < sessions.size(); ++i)
        EXPECT_TRUE(awaitPlayerCount(*sessions[i], sessions.size())) << "at peer " << i;
}

// Where the member of a case is, and the address at which it joins the game.
enum class Place { HostsMachine, NewcomersMachine };

struct MemberCase {
    const char* name;
    Network network;
    Place place;
    const char* joinsAt;
};

void PrintTo(const MemberCase& one, std::ostream* out) { *out << one.name; }

// The machines of the case, and the sessions on them, which go first: a machine that has
// no socket left (the third) takes its cables with it.
class AMember : public ::testing::TestWithParam<MemberCase> {
protected:
    // The host's game, with the case's member in it; false when either is missing.
    bool startGame() {
        useFreeSessionPort();
        host = machines.host.run([] { return createSession("Game"); });
        if (!host) return false;
        const std::set<int> before = boundUdpPorts();
        member = joinOn(memberMachine(), GetParam().joinsAt);
        memberPort = newUdpPort(before);
        return member && memberPort;
    }

    TestMachine& memberMachine() {
        return GetParam().place == Place::HostsMachine ? machines.host : machines.newcomer;
    }

    // Where the newcomer asks the member: at the member's port on the member's machine.
    std::string memberAddress() const {
        const std::string machine =
            GetParam().place == Place::HostsMachine ? machines.hostAddress : "127.0.0.1";
        return machine + ":" + std::to_string(memberPort);
    }

    Machines machines{GetParam().network};
    std::unique_ptr<Session> host, member, newcomer;
    int memberPort = 0;
};

TEST_P(AMember, IsReachedByANewcomerThatJoinsAtTheHostsAddress) {
    if (!machines.made()) GTEST_SKIP() << "this process cannot make network namespaces";
    ASSERT_TRUE(machines.wired) << "the machines could not be wired (iproute2, nftables)";
    ASSERT_TRUE(startGame());

    newcomer = joinOn(machines.newcomer, machines.hostAddress);
    ASSERT_NE(newcomer, nullptr) << "the newcomer did not get in";
    expectEveryPlayerEverywhere({host.get(), member.get(), newcomer.get()});
}

TEST_P(AMember, SendsANewcomerThatAsksItOnToTheHost) {
    if (!machines.made()) GTEST_SKIP() << "this process cannot make network namespaces";
    ASSERT_TRUE(machines.wired) << "the machines could not be wired (iproute2, nftables)";
    ASSERT_TRUE(startGame());

    newcomer = joinOn(machines.newcomer, memberAddress());
    ASSERT_NE(newcomer, nullptr) << "the newcomer did not get in through the member";
    expectEveryPlayerEverywhere({host.get(), member.get(), newcomer.get()});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AMember,
    ::testing::Values(MemberCase{"OnTheHostsMachineAtAnEmptyAddress", Network::Direct,
                                 Place::HostsMachine, ""},
                      MemberCase{"OnTheHostsMachineAtTheLoopbackAddress", Network::Direct,
                                 Place::HostsMachine, "127.0.0.1"},
                      MemberCase{"OnTheHostsMachineAtItsOtherAddress", Network::Direct,
                                 Place::HostsMachine, "10.201.0.10"},
                      MemberCase{"OnTheHostsMachineAtTheNewcomersAddressForIt", Network::Direct,
                                 Place::HostsMachine, "10.200.0.10"},
                      MemberCase{"OnTheNewcomersMachine", Network::Direct, Place::NewcomersMachine,
                                 "10.200.0.10"},
                      MemberCase{"OnTheHostsMachineAtAnEmptyAddressBehindANat", Network::BehindNat,
                                 Place::HostsMachine, ""},
                      MemberCase{"OnTheHostsMachineAtItsLanAddressBehindANat", Network::BehindNat,
                                 Place::HostsMachine, "192.168.1.2"},
                      MemberCase{"OnTheNewcomersMachineOutsideANat", Network::BehindNat,
                                 Place::NewcomersMachine, "10.200.0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

class NewHostOnTheCreatorsMachine : public ::testing::TestWithParam<Network> {};

// The creator and two members on its machine, which joined at its empty address; the
// creator leaves, the older member hosts and takes the session port. A newcomer from
// another machine joins at the machine's address and reaches the other member there.
TEST_P(NewHostOnTheCreatorsMachine, ListsThePeersOnItsMachineWhereTheNewcomerReachedIt) {
    Machines machines(GetParam());
    if (!machines.made()) GTEST_SKIP() << "this process cannot make network namespaces";
    ASSERT_TRUE(machines.wired) << "the machines could not be wired (iproute2, nftables)";
    const int port = useFreeSessionPort();
    std::unique_ptr<Session> creator = machines.host.run([] { return createSession("Game"); });
    ASSERT_NE(creator, nullptr);
    std::unique_ptr<Session> next = joinOn(machines.host, "");
    ASSERT_NE(next, nullptr);
    std::unique_ptr<Session> member = joinOn(machines.host, "");
    ASSERT_NE(member, nullptr);

    creator.reset();
    ASSERT_FALSE(receiveUntil(*next, is(SessionEvent::BecameHost)).empty());
    ASSERT_TRUE(awaitPortBound(port)) << "the new host did not take the session port";
    std::unique_ptr<Session> newcomer = joinOn(machines.newcomer, machines.hostAddress);
    ASSERT_NE(newcomer, nullptr) << "the newcomer did not get in";
    expectEveryPlayerEverywhere({next.get(), member.get(), newcomer.get()});
}

INSTANTIATE_TEST_SUITE_P(Networks, NewHostOnTheCreatorsMachine,
                         ::testing::Values(Network::Direct, Network::BehindNat),
                         [](const auto& info) { return nameOf(info.param); });

} // namespace
