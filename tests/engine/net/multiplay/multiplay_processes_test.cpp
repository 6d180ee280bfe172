#include "command_calls.h"
#include "engine_processes.h"
#include "program_messages.h"
#include "session_waits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using ::testing::ElementsAre;

namespace {

// This process is one engine (the commands called as a program calls them); the others
// run multiplay_peer or multiplay_flood in runtime executables of their own.

TEST(TwoProcesses, PlayersMessagesAndAHostThatStops) {
    useFreeSessionPort();
    EngineProcess host("multiplay_peer", "host");
    ASSERT_TRUE(host.started());

    bool joined = false, echoed = false, unreliableEchoed = false, created = false, deleted = false,
         leftThenHost = false;
    std::vector<Msg> first, seen, end;
    std::vector<std::string> names;
    int hostOne = 0, third = 0, me = 0;
    runAsProgram([&] {
        joined = joinWhenHosted();
        if (!joined) return;
        // The players already in the game come first, as joined.
        for (int i = 0; i < 2; ++i) awaitMessage([](const Msg&) { return true; }, first);
        for (const Msg& m : first) names.push_back(playerName(m.from));
        if (first.empty()) return;
        hostOne = first[0].from;
        me = call<int>("CreateNetPlayer", text("parent"));

        call<int>("SendNetMsg", 3, text("echo me"), me, hostOne, 1);
        echoed = awaitMessage(ofType(3), seen) && seen.back().data == "echo me" &&
                 seen.back().from == hostOne && seen.back().to == me;
        for (int attempt = 0; attempt < 50 && !unreliableEchoed; ++attempt) {
            call<int>("SendNetMsg", 4, text("unreliable"), me, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            while (call<int>("RecvNetMsg"))
                if (call<int>("NetMsgType") == 4) unreliableEchoed = true;
        }

        call<int>("SendNetMsg", 1, text("third"), me, 0, 1);
        created = awaitMessage(ofType(100), seen) && playerName(seen.back().from) == "third";
        third = seen.back().from;
        call<int>("SendNetMsg", 2, text(std::to_string(third)), me, 0, 1);
        deleted = awaitMessage(ofType(101), seen) && seen.back().from == third &&
                  playerName(third) == "<unknown>";

        // The host stops: its players leave, then this peer hosts.
        call<int>("SendNetMsg", 5, text(""), me, 0, 1);
        leftThenHost = awaitMessage(ofType(102), end);
    });
    ASSERT_TRUE(joined);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].type, 100);
    EXPECT_EQ(first[1].type, 100);
    EXPECT_THAT(names, ElementsAre("host one", "host two"));
    EXPECT_TRUE(echoed);
    EXPECT_TRUE(unreliableEchoed);
    EXPECT_TRUE(created);
    EXPECT_TRUE(deleted);
    ASSERT_TRUE(leftThenHost);
    ASSERT_EQ(end.size(), 3u);
    EXPECT_EQ(end[0].type, 101);
    EXPECT_EQ(end[1].type, 101);
    EXPECT_EQ(end[0].from, first[0].from);
    EXPECT_EQ(end[1].from, first[1].from);
    EXPECT_TRUE(host.ended(secondsToWait));
    EXPECT_EQ(host.errors(), "");
}

TEST(TwoProcesses, AKilledPeerIsDetected) {
    useFreeSessionPort();
    EngineProcess host("multiplay_peer", "host");
    ASSERT_TRUE(host.started());
    bool joined = false, detected = false;
    std::vector<Msg> seen;
    runAsProgram([&] {
        joined = joinWhenHosted();
        if (!joined) return;
        call<int>("CreateNetPlayer", text("parent"));
        awaitMessage(ofType(100), seen);
        awaitMessage(ofType(100), seen);
        host.kill();
        detected = awaitMessage(ofType(102), seen);
    });
    ASSERT_TRUE(joined);
    ASSERT_TRUE(detected);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[2].type, 101);
    EXPECT_EQ(seen[3].type, 101);
    EXPECT_EQ(seen[2].from, seen[0].from);
    EXPECT_EQ(seen[3].from, seen[1].from);
}

TEST(TwoProcesses, ANameThatDiffersInLetterCaseDoesNotJoin) {
    useFreeSessionPort();
    EngineProcess host("multiplay_peer", "host");
    ASSERT_TRUE(host.started());
    bool joined = false;
    int otherCase = -1, rightCase = -1;
    runAsProgram([&] {
        joined = joinWhenHosted();
        if (!joined) return;
        call("StopNetGame");
        otherCase = call<int>("JoinNetGame", text("ember game"), text("127.0.0.1"));
        rightCase = call<int>("JoinNetGame", text("Ember Game"), text("127.0.0.1"));
        const int me = call<int>("CreateNetPlayer", text("parent"));
        call<int>("SendNetMsg", 6, text(""), me, 0, 1);
    });
    ASSERT_TRUE(joined);
    EXPECT_EQ(otherCase, 0);
    EXPECT_EQ(rightCase, 1);
    EXPECT_TRUE(host.ended(secondsToWait));
    EXPECT_EQ(host.errors(), "");
}

// This engine hosts the game and another joins it. This one stops its game and joins it
// again at its own address at once: the other, which hosts now, takes the session port as
// soon as this one has freed it, and this engine's finder, which the machine refuses in
// between, asks on where a game was moments before.
TEST(TwoProcesses, AHostThatStopsJoinsItsGameAgainAtOnceAtItsAddress) {
    useFreeSessionPort();
    std::unique_ptr<EngineProcess> peer;
    int hosted = 0, again = 0;
    bool peerIn = false;
    std::vector<Msg> seen;
    runAsProgram([&] {
        hosted = call<int>("HostNetGame", text("Ember Game"));
        if (hosted != 2 || !call<int>("CreateNetPlayer", text("host one"))) return;
        peer = std::make_unique<EngineProcess>("multiplay_peer", "join");
        // An engine that starts under qemu-i386 on a busy machine may take its time.
        do {
            peerIn = awaitMessage(ofType(100), seen);
        } while (!peerIn && peer->state() == "running");
        if (!peerIn) return;
        call("StopNetGame");
        again = call<int>("JoinNetGame", text("Ember Game"), text("127.0.0.1"));
        if (again != 1) return;
        const int me = call<int>("CreateNetPlayer", text("parent"));
        call<int>("SendNetMsg", 6, text(""), me, 0, 1);
    });
    ASSERT_EQ(hosted, 2);
    ASSERT_TRUE(peerIn) << "the other engine did not join";
    EXPECT_EQ(again, 1) << "the game was not found at its address";
    EXPECT_TRUE(peer->ended(secondsToWait));
    EXPECT_EQ(peer->errors(), "");
}

// Each of four peers sends 2500 numbered messages to all: 10,000 in all, none lost and
// every peer's in order at each of the three others (the programs check).
TEST(FourProcesses, ExchangeTenThousandReliableMessagesInOrder) {
    useFreeSessionPort();
    std::vector<std::unique_ptr<EngineProcess>> peers;
    peers.push_back(std::make_unique<EngineProcess>("multiplay_flood", "host"));
    for (int i = 0; i < 3; ++i)
        peers.push_back(std::make_unique<EngineProcess>("multiplay_flood", "join"));
    for (auto& peer : peers) ASSERT_TRUE(peer->started());
    for (size_t i = 0; i < peers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(peers[i]->ended(300));
        EXPECT_EQ(peers[i]->errors(), "");
    }
}

} // namespace
