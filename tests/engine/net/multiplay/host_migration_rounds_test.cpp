#include "command_calls.h"
#include "engine_processes.h"
#include "program_messages.h"
#include "session_waits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Rounds of a game of three engines on loopback: a host started for the round in a
// process of its own, this process, which joins first, and a joiner that stays for every
// round (both peers run multiplay_peer). The host is killed, so this process, the oldest
// joiner, hosts now: it orders the joiner to follow it and stops at the same moment,
// hosts the game again at the session port it joined and lets the joiner in; then both
// move on to the next round's host the same way. Every engine runs with the sanitizers,
// and where AddressSanitizer cannot run with glibc's heap checks (the test's
// environment): a heap fault ends an engine, which fails its round.

constexpr int rounds = 20;

struct Round {
    bool joined = false;
    bool knewTheJoiner = false;
    bool becameHost = false;
    bool hostedAgain = false;
    bool joinerCameAlong = false;
    std::string hostErrors;
    std::string hostState; // how the host stood when it could not be joined
};

std::string loopback(int port) { return "127.0.0.1:" + std::to_string(port); }

std::unique_ptr<EngineProcess> startPeer(const char* role, int sessionPort) {
    return std::make_unique<EngineProcess>(
        "multiplay_peer_sanitized", role,
        std::vector<std::string>{"EMBER_SESSION_PORT=" + std::to_string(sessionPort)});
}

// Waits for the joiner's player to join as a player younger than ours (a joiner that
// found itself the older leaves again); its id, or 0 at the deadline.
int awaitJoiner(int me) {
    std::vector<Msg> seen;
    const bool arrived = awaitMessage(
        [me](const Msg& m) {
            return m.type == 100 && m.from > me && playerName(m.from) == "joiner";
        },
        seen);
    return arrived ? seen.back().from : 0;
}

TEST(HostMigrationRounds, KillStopAndHostAgainLeaveEveryHeapSound) {
    int hostPort = freeUdpPort();
    // Set before the engine's threads start: later only its value changes.
    useSessionPort(hostPort);
    std::unique_ptr<EngineProcess> host = startPeer("host", hostPort);
    std::unique_ptr<EngineProcess> joiner;
    std::vector<Round> played;
    runAsProgram([&] {
        for (int number = 0; number < rounds; ++number) {
            played.emplace_back();
            Round& round = played.back();
            round.joined = joinWhenHosted(loopback(hostPort));
            if (!round.joined) {
                round.hostErrors = host->errors();
                round.hostState = host->state();
                return;
            }
            int me = call<int>("CreateNetPlayer", text("parent"));
            if (!joiner) joiner = startPeer("join", hostPort);
            // The next host starts while this round runs.
            const int nextPort = freeUdpPort();
            std::unique_ptr<EngineProcess> nextHost = startPeer("host", nextPort);
            int joinerId = awaitJoiner(me);
            round.knewTheJoiner = joinerId != 0;
            if (!round.knewTheJoiner) return;

            host->kill();
            round.hostErrors = host->errors();
            std::vector<Msg> seen;
            round.becameHost = awaitMessage(ofType(102), seen);
            if (!round.becameHost) return;
            // At the killed host's port, where the joiner may still be sending.
            call<int>("SendNetMsg", 7, text(loopback(hostPort)), me, joinerId, 1);
            call("StopNetGame");

            useSessionPort(hostPort);
            round.hostedAgain = call<int>("HostNetGame", text("Ember Game")) == 2;
            if (!round.hostedAgain) return;
            me = call<int>("CreateNetPlayer", text("parent"));
            joinerId = awaitJoiner(me);
            round.joinerCameAlong = joinerId != 0;
            if (!round.joinerCameAlong) return;
            if (number + 1 < rounds)
                call<int>("SendNetMsg", 7, text(loopback(nextPort)), me, joinerId, 1);
            else
                call<int>("SendNetMsg", 6, text(""), me, joinerId, 1);
            call("StopNetGame");
            host = std::move(nextHost);
            hostPort = nextPort;
        }
    });
    SCOPED_TRACE(joiner ? "the joiner: " + joiner->state() + ", its errors: " + joiner->errors()
                        : "no joiner");
    for (size_t number = 0; number < played.size(); ++number) {
        const Round& round = played[number];
        SCOPED_TRACE("round " + std::to_string(number) + ", its host: " + round.hostState);
        ASSERT_EQ(round.hostErrors, "");
        ASSERT_TRUE(round.joined);
        ASSERT_TRUE(round.knewTheJoiner);
        ASSERT_TRUE(round.becameHost);
        ASSERT_TRUE(round.hostedAgain);
        ASSERT_TRUE(round.joinerCameAlong);
    }
    ASSERT_EQ(played.size(), static_cast<size_t>(rounds));
    ASSERT_TRUE(joiner);
    EXPECT_TRUE(joiner->ended(secondsToWait));
    EXPECT_EQ(joiner->errors(), "");
}

} // namespace
