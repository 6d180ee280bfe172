/*
 * Tests the multiplayer commands by calling them as a running program would, mostly with
 * FakeBackEnd built first, so that the start commands take its prepared FakeSession. The test
 * fills that session with players and queued messages before or during the run, and afterwards
 * reads what it recorded. receive reads RecvNetMsg and then the message field queries, so each
 * Received also shows what those fields held after a call that gave 0. The tests check
 * registration, game-state errors, start results, how players and session events become message
 * types, the one-byte type, the payload layout, the buffer sizes, and which messages are dropped.
 */
#include "command_calls.h"
#include "fake_session.h"
#include "net/multiplay/multiplay_module.h"
#include "net/multiplay/multiplay_state.h"
#include "registered_signatures.h"
#include "session_waits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Remote player ids, distinct from 0x10001, the first id FakeSession hands to a local player;
// remoteC is never in any player list.
constexpr uint32_t remoteA = 0x20001;
constexpr uint32_t remoteB = 0x20002;
constexpr uint32_t remoteC = 0x30001;

// What one RecvNetMsg gave, with the last message's fields after it.
struct Received {
    // What RecvNetMsg gave; the remaining fields are queried after it even when it gives 0.
    int result;
    int type;
    int from;
    int to;
    std::string data;
    bool operator==(const Received& o) const {
        return result == o.result && type == o.type && from == o.from && to == o.to &&
               data == o.data;
    }
};

// Lets gtest print a Received in failure messages.
std::ostream& operator<<(std::ostream& out, const Received& r) {
    return out << "{" << r.result << ", type " << r.type << ", from " << r.from << ", to " << r.to
               << ", \"" << r.data << "\"}";
}

Received receive() {
    const int result = call<int>("RecvNetMsg");
    return {result, call<int>("NetMsgType"), call<int>("NetMsgFrom"), call<int>("NetMsgTo"),
            take(call<RuntimeString*>("NetMsgData"))};
}

// Receives until RecvNetMsg gives 0 (a bounded number of times).
std::vector<Received> receiveAll() {
    std::vector<Received> all;
    // The cap of 100 keeps a RecvNetMsg that never gives 0 from looping forever; on a normal end
    // the last element is the 0 result.
    for (int i = 0; i < 100; ++i) {
        all.push_back(receive());
        if (all.back().result == 0) break;
    }
    return all;
}

int join() { return call<int>("JoinNetGame", text("Game"), text("127.0.0.1")); }

TEST(MultiplayCommands, AreRegisteredInTheirOrder) {
    // The prefix of a name or parameter gives its kind: % for a number, $ for a string, none for a
    // command with no result. "=0" and "=1" are defaults.
    const std::vector<std::string> expected = {
        "%StartNetGame",
        "%HostNetGame$game_name",
        "%JoinNetGame$game_name$ip_address",
        "StopNetGame",
        "%CreateNetPlayer$name",
        "DeleteNetPlayer%player",
        "$NetPlayerName%player",
        "%NetPlayerLocal%player",
        "%SendNetMsg%type$msg%from_player%to_player=0%reliable=1",
        "%RecvNetMsg",
        "%NetMsgType",
        "%NetMsgFrom",
        "%NetMsgTo",
        "$NetMsgData",
    };
    EXPECT_EQ(signaturesOf(multiplay_register), expected);
}

// The game-state checks are made with and without a debugger and end the run before
// the command does anything.
TEST(MultiplayCommands, GameStateErrorsEndTheRun) {
    const std::string started = "Multiplayer game already started";
    const std::string notStarted = "Multiplayer game not started";
    const struct {
        const char* what;
        std::function<void()> body;
        std::string message;
    } cases[] = {
        {"StartNetGame in a game", [] { join(), call<int>("StartNetGame"); }, started},
        {"HostNetGame in a game", [] { join(), call<int>("HostNetGame", text("x")); }, started},
        {"JoinNetGame in a game", [] { join(), join(); }, started},
        {"CreateNetPlayer", [] { call<int>("CreateNetPlayer", text("x")); }, notStarted},
        {"DeleteNetPlayer", [] { call("DeleteNetPlayer", 1); }, notStarted},
        {"SendNetMsg", [] { call<int>("SendNetMsg", 1, text("x"), 1, 0, 1); }, notStarted},
        {"RecvNetMsg", [] { call<int>("RecvNetMsg"); }, notStarted},
        {"RecvNetMsg after StopNetGame",
         [] { join(), call("StopNetGame"), call<int>("RecvNetMsg"); }, notStarted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh FakeBackEnd for each run, so that the join made before the failing call always
        // finds a prepared session.
        for (bool withDebugger : {true, false}) {
            FakeBackEnd backEnd;
            bool after = false;
            const std::vector<std::string> events = runAsProgram(
                [&] {
                    c.body();
                    after = true;
                },
                withDebugger);
            // after stays false only if the failing call ended the run before returning; only the
            // debugger run records the error event checked below.
            EXPECT_FALSE(after);
            if (withDebugger) {
                EXPECT_EQ(events.back(), "error " + c.message);
            }
        }
    }
}

TEST(MultiplayCommands, PlayerQueriesAndStopNeedNoGame) {
    std::string all, unknown;
    int local = -1;
    const std::vector<std::string> events = runAsProgram([&] {
        call("StopNetGame");
        all = take(call<RuntimeString*>("NetPlayerName", 0));
        unknown = take(call<RuntimeString*>("NetPlayerName", 12345));
        local = call<int>("NetPlayerLocal", 12345);
    });
    // With no game, player 0 is named "<all>", an unknown id "<unknown>", and StopNetGame raises
    // no error.
    EXPECT_EQ(all, "<all>");
    EXPECT_EQ(unknown, "<unknown>");
    EXPECT_EQ(local, 0);
    EXPECT_THAT(events, Not(Contains(StartsWith("error"))));
}

TEST(MultiplayCommands, StartCommandsGiveTheirResultsAndTakeTheNamesGiven) {
    FakeBackEnd backEnd;
    std::vector<int> results;
    std::vector<std::string> taken;
    runAsProgram([&] {
        results.push_back(call<int>("HostNetGame", text("My Game")));
        taken.push_back(FakeBackEnd::lastGameName());
        call("StopNetGame");
        backEnd.prepare();
        results.push_back(call<int>("JoinNetGame", text("Their Game"), text("127.0.0.1:4000")));
        taken.push_back(FakeBackEnd::lastGameName());
        taken.push_back(FakeBackEnd::lastAddress());
        call("StopNetGame");
        backEnd.prepareFailure();
        results.push_back(call<int>("JoinNetGame", text("Nothing"), text("127.0.0.1")));
        results.push_back(call<int>("HostNetGame", text("Nothing")));
        // Dialog results 1 and 2 come with the prepared session and are passed on; 0 and 7 leave
        // the session unset, so StartNetGame gives 0.
        for (int dialog : {1, 2, 0, 7}) {
            backEnd.prepare();
            FakeBackEnd::dialogResult() = dialog;
            results.push_back(call<int>("StartNetGame"));
            call("StopNetGame");
        }
    });
    // In order: host 2 and join 1; with no session prepared, join 0 and host 0; then the four
    // dialog results 1, 2, 0 and 7.
    EXPECT_EQ(results, (std::vector<int>{2, 1, 0, 0, 1, 2, 0, 0}));
    EXPECT_THAT(taken, ElementsAre("My Game", "Their Game", "127.0.0.1:4000"));
}

// The real dialog needs a display; without one StartNetGame gives 0 at once.
TEST(MultiplayCommands, WithoutADisplayTheDialogGivesZero) {
    // This changes the environment for every later test in this process. The session port is
    // chosen free because HostNetGame opens a real session here; its result of 2 shows that
    // StartNetGame left no game open.
    unsetenv("DISPLAY");
    useFreeSessionPort();
    int result = -1, hosted = -1;
    const std::vector<std::string> events = runAsProgram([&] {
        result = call<int>("StartNetGame");
        hosted = call<int>("HostNetGame", text("possible again")); // no game was left open
        call("StopNetGame");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(hosted, 2);
    EXPECT_THAT(events, Not(Contains(StartsWith("error"))));
}

TEST(MultiplayCommands, AJoinerHearsOfEveryPlayerBeforeAnyMessage) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    session->players = {{remoteA, "alpha"}, {remoteB, "beta"}};
    session->queueMessage(remoteA, netMsg(remoteA, 0, 7, "hi"));
    std::vector<Received> got;
    std::vector<std::string> names;
    runAsProgram([&] {
        join();
        got = receiveAll();
        names = {take(call<RuntimeString*>("NetPlayerName", remoteA)),
                 take(call<RuntimeString*>("NetPlayerName", remoteB))};
    });
    // The join lists the session and queues a type 100 for each player ahead of the message
    // already waiting. Once nothing waits, the fields read type 0, from -1, to 0 and empty data.
    EXPECT_THAT(got, ElementsAre(Received{1, 100, int(remoteA), 0, ""},
                                 Received{1, 100, int(remoteB), 0, ""},
                                 Received{1, 7, int(remoteA), 0, "hi"}, Received{0, 0, -1, 0, ""}));
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "beta"}));
}

TEST(MultiplayCommands, AHostOfAFreshSessionHasNoPlayerQueued) {
    FakeBackEnd backEnd;
    std::vector<Received> got;
    runAsProgram([&] {
        call<int>("HostNetGame", text("Game"));
        got = receiveAll();
    });
    // A newly hosted session lists no players, so nothing is queued.
    EXPECT_THAT(got, ElementsAre(Received{0, 0, -1, 0, ""}));
}

// The type travels as one byte and comes back signed; a type byte of 0 is consumed
// unreported, leaving its fields in place when nothing follows.
TEST(MultiplayCommands, TypesArriveAsOneSignedByte) {
    const struct {
        int sent;
        int seen;
    } cases[] = {{200, -56}, {300, 44}, {127, 127}, {128, -128}, {255, -1}, {1, 1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        FakeBackEnd backEnd;
        FakeSession* session = backEnd.prepare();
        Received got{};
        runAsProgram([&] {
            join();
            const int me = call<int>("CreateNetPlayer", text("me"));
            call<int>("SendNetMsg", c.sent, text("x"), me, remoteA, 1);
            // What was sent comes back as a remote player's message.
            std::vector<uint8_t> bytes = session->sent.back().bytes;
            // The first four bytes are the sender: overwritten with remoteA, so the message is not
            // dropped as this program's own. Its to stays remoteA.
            for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(remoteA >> (8 * i));
            session->queueMessage(remoteA, bytes);
            got = receive();
        });
        EXPECT_EQ(got, (Received{1, c.seen, int(remoteA), int(remoteA), "x"}));
    }

    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    std::vector<Received> got;
    runAsProgram([&] {
        join();
        session->queueMessage(remoteA, netMsg(remoteA, 5, 0, "zero"));
        session->queueMessage(remoteA, netMsg(remoteA, 6, 0, "zero again"));
        session->queueMessage(remoteA, netMsg(remoteA, 7, 3, "three"));
        // Both type 0 messages are skipped and the type 3 is reported.
        got.push_back(receive());
        session->queueMessage(remoteA, netMsg(remoteA, 8, 0, "last"));
        // A lone type 0 with nothing after it gives 0, yet from and to stay at 8's message.
        got.push_back(receive());
    });
    EXPECT_THAT(got, ElementsAre(Received{1, 3, int(remoteA), 7, "three"},
                                 Received{0, 0, int(remoteA), 8, "last"}));
}

// Messages written by this program's own players, and payloads that another player's
// peer wrote in their name (or too short to have a sender), are never reported.
TEST(MultiplayCommands, DropsOwnForgedAndShortMessages) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    session->players = {{remoteA, "alpha"}, {remoteB, "beta"}};
    std::vector<Received> got;
    runAsProgram([&] {
        join();
        const int me = call<int>("CreateNetPlayer", text("me"));
        const int other = call<int>("CreateNetPlayer", text("other"));
        receiveAll(); // the two joins
        session->queueMessage(me, netMsg(me, other, 1, "own, to another own player"));
        session->queueMessage(me, netMsg(me, 0, 1, "own, to all"));
        session->queueMessage(remoteA, netMsg(remoteB, 0, 1, "A posing as B"));
        session->queueMessage(remoteA, netMsg(me, other, 1, "A posing as one of ours"));
        // An empty payload, a three-byte one, and eight bytes, one short of the nine-byte header
        // of two 4-byte ids and a type.
        session->queueMessage(remoteA, {});
        session->queueMessage(remoteA, {1, 0, 2});
        std::vector<uint8_t> eightBytes = netMsg(remoteA, 0, 1, "");
        eightBytes.pop_back();
        session->queueMessage(remoteA, eightBytes);
        session->queueMessage(remoteB, netMsg(remoteB, me, 4, "genuine"));
        got = receiveAll();
    });
    // Only the genuine message and the closing 0 remain: the two own ones have our sender, and the
    // two forged ones name a sender other than remoteA, which delivered them.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, 4);
    EXPECT_EQ(got[0].from, int(remoteB));
    EXPECT_EQ(got[0].data, "genuine");
    EXPECT_EQ(got[1].result, 0);
}

TEST(MultiplayCommands, SessionEventsBecomeTheirTypes) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    session->players = {{remoteA, "alpha"}};
    std::vector<Received> got;
    std::string leftName;
    runAsProgram([&] {
        join();
        session->queueEvent(SessionEvent::PlayerCreated, remoteB, "beta");
        session->queueEvent(SessionEvent::PlayerCreated, remoteA, "alpha again");
        session->queueEvent(SessionEvent::PlayerDestroyed, remoteC); // never known
        session->queueEvent(SessionEvent::PlayerDestroyed, remoteA);
        session->queueEvent(SessionEvent::PlayerDestroyed, remoteA); // known no more
        session->queueEvent(SessionEvent::BecameHost);
        session->queueEvent(SessionEvent::BecameHost);
        session->queueEvent(SessionEvent::SessionLost);
        got = receiveAll();
        leftName = take(call<RuntimeString*>("NetPlayerName", remoteA));
    });
    // alpha joined already, so its second PlayerCreated adds nothing. remoteC was never known and
    // its PlayerDestroyed is ignored, as is the second one for alpha. The repeated BecameHost is
    // reported once. SessionLost becomes 200.
    EXPECT_THAT(got, ElementsAre(Received{1, 100, int(remoteA), 0, ""},
                                 Received{1, 100, int(remoteB), 0, ""},
                                 Received{1, 101, int(remoteA), 0, ""}, Received{1, 102, -1, 0, ""},
                                 Received{1, 200, -1, 0, ""}, Received{0, 0, -1, 0, ""}));
    EXPECT_EQ(leftName, "<unknown>");
}

TEST(MultiplayCommands, AHostIsNotToldAgainThatItHosts) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    std::vector<Received> got;
    runAsProgram([&] {
        call<int>("HostNetGame", text("Game"));
        session->queueEvent(SessionEvent::BecameHost);
        got = receiveAll();
    });
    // A host already hosts, so BecameHost queues nothing.
    EXPECT_THAT(got, ElementsAre(Received{0, 0, -1, 0, ""}));
}

TEST(MultiplayCommands, BuffersGrowByHalfAgainForLargeMessages) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    const std::string large(2000, 'L');
    size_t sendCapacity = 0, receiveCapacity = 0, sentSize = 0;
    Received got{}, empty{};
    std::vector<uint8_t> emptyPayload;
    std::vector<FakeSession::Sent> sent;
    runAsProgram([&] {
        join();
        const int me = call<int>("CreateNetPlayer", text("me"));
        call<int>("SendNetMsg", 9, text(large), me, remoteA, 0);
        sendCapacity = multiplay.sendBuffer.size();
        sentSize = session->sent.back().bytes.size();
        call<int>("SendNetMsg", 9, text(""), me, 0, 1);
        emptyPayload = session->sent.back().bytes;
        session->queueMessage(remoteA, netMsg(remoteA, me, 9, large));
        session->queueMessage(remoteA, netMsg(remoteA, me, 9, ""));
        got = receive();
        receiveCapacity = multiplay.recvBuffer.size();
        empty = receive();
        sent = session->sent;
    });
    // 2000 bytes plus the 9-byte header make 2009 sent bytes; capacity grows to half again, 2009 ×
    // 1.5 = 3013.5, cut to 3013. Receiving the same message grows its buffer the same way.
    EXPECT_EQ(sendCapacity, 3013u);
    EXPECT_EQ(sentSize, 2009u);
    EXPECT_EQ(receiveCapacity, 3013u);
    EXPECT_EQ(got.data, large);
    EXPECT_EQ(emptyPayload.size(), 9u);
    EXPECT_EQ(empty.data, "");
    EXPECT_EQ(empty.type, 9);
    ASSERT_EQ(sent.size(), 2u);
    // The reliable argument reaches the session unchanged: 0 for the first send, 1 for the second.
    EXPECT_FALSE(sent[0].reliable);
    EXPECT_TRUE(sent[1].reliable);
}

TEST(MultiplayCommands, SendWritesTheLittleEndianPayload) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    int me = 0, result = 0, failed = -1;
    std::vector<FakeSession::Sent> sent;
    runAsProgram([&] {
        join();
        me = call<int>("CreateNetPlayer", text("me"));
        result = call<int>("SendNetMsg", 0x1234, text("ab"), me, 0x01020304, 1);
        session->failSend = true;
        failed = call<int>("SendNetMsg", 1, text("x"), me, 0, 1);
        sent = session->sent;
    });
    EXPECT_EQ(result, 1);
    // When the session's send fails, SendNetMsg gives 0.
    EXPECT_EQ(failed, 0);
    ASSERT_FALSE(sent.empty());
    // The type 0x1234 goes as its low byte 0x34, and 0x01020304 is written low byte first.
    EXPECT_EQ(sent[0].bytes, netMsg(me, 0x01020304, 0x34, "ab"));
    EXPECT_EQ(sent[0].from, uint32_t(me));
    EXPECT_EQ(sent[0].to, 0x01020304u);
}

// Whatever size a waiting message claims, the receive buffer stops at the protocol's
// largest payload; the call then gives 0.
TEST(MultiplayCommands, TheReceiveBufferStopsAtTheLargestMessage) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    int result = -1;
    size_t capacity = 0;
    runAsProgram([&] {
        join();
        session->queueMessage(remoteA,
                              netMsg(remoteA, 0, 1, std::string(maxPayloadDataSize + 100, 'x')));
        result = call<int>("RecvNetMsg");
        capacity = multiplay.recvBuffer.size();
    });
    // The data alone is 100 bytes over the limit, so the message is not taken, and RecvNetMsg
    // gives 0.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(capacity, maxPayloadDataSize);
}

TEST(MultiplayCommands, TheFirstPlayerListsTheSessionAgain) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    std::vector<Received> got;
    int me = 0, local = 0, second = 0, listCalls = 0;
    runAsProgram([&] {
        join();
        session->players.push_back({remoteA, "arrived meanwhile"});
        me = call<int>("CreateNetPlayer", text("me"));
        local = call<int>("NetPlayerLocal", me);
        session->players.push_back({remoteB, "arrived later"});
        second = call<int>("CreateNetPlayer", text("second"));
        got = receiveAll();
        listCalls = session->listCalls;
    });
    EXPECT_NE(me, 0);
    EXPECT_NE(second, 0);
    EXPECT_EQ(local, 1);
    // The first CreateNetPlayer lists the session again, finding remoteA, who arrived after the
    // join; the second does not, so remoteB is never reported.
    EXPECT_EQ(listCalls, 2) << "the join and the first player only";
    EXPECT_THAT(got, ElementsAre(Received{1, 100, int(remoteA), 0, ""}, Received{0, 0, -1, 0, ""}));
}

TEST(MultiplayCommands, APlayerThatCannotBeCompletedIsDestroyedAgain) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    int failedList = -1, failedCreate = -1, local = -1;
    std::vector<uint32_t> destroyed;
    runAsProgram([&] {
        join();
        session->failList = true;
        failedList = call<int>("CreateNetPlayer", text("me"));
        local = call<int>("NetPlayerLocal", 0x10001);
        session->failCreate = true;
        failedCreate = call<int>("CreateNetPlayer", text("me"));
        destroyed = session->destroyed;
    });
    // With the list failing, the player the session just created (0x10001) is destroyed and is not
    // local. With creation failing, there is nothing to destroy, so destroyed holds one id only.
    EXPECT_EQ(failedList, 0);
    EXPECT_EQ(failedCreate, 0);
    EXPECT_EQ(local, 0);
    EXPECT_EQ(destroyed, std::vector<uint32_t>{0x10001});
}

TEST(MultiplayCommands, DeleteNetPlayerForgetsKnownPlayersOnly) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    session->players = {{remoteA, "alpha"}};
    int localBefore = 0, localAfter = -1;
    std::string remoteName;
    std::vector<uint32_t> destroyed;
    runAsProgram([&] {
        join();
        const int me = call<int>("CreateNetPlayer", text("me"));
        localBefore = call<int>("NetPlayerLocal", me);
        call("DeleteNetPlayer", 999);
        call("DeleteNetPlayer", me);
        localAfter = call<int>("NetPlayerLocal", me);
        call("DeleteNetPlayer", remoteA);
        remoteName = take(call<RuntimeString*>("NetPlayerName", remoteA));
        destroyed = session->destroyed;
    });
    EXPECT_EQ(localBefore, 1);
    EXPECT_EQ(localAfter, 0);
    EXPECT_EQ(remoteName, "<unknown>");
    // The unknown 999 reaches no destroyPlayer. Deleting our player and the remote one destroys
    // both in the session and forgets them here.
    EXPECT_EQ(destroyed, (std::vector<uint32_t>{0x10001, remoteA}));
}

TEST(MultiplayCommands, AFailedPlayerListClosesTheNewGame) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    session->failList = true;
    int result = -1;
    const std::vector<std::string> events = runAsProgram([&] {
        result = join();
        call<int>("RecvNetMsg"); // no game: a runtime error
    });
    // A join whose player list fails gives 0 and leaves no game open, so the next RecvNetMsg is
    // the game-not-started error.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(events.back(), "error Multiplayer game not started");
}

TEST(MultiplayCommands, ARemotePlayerIsNotLocal) {
    FakeBackEnd backEnd;
    FakeSession* session = backEnd.prepare();
    session->players = {{remoteA, "alpha"}};
    int local = -1;
    runAsProgram([&] {
        join();
        local = call<int>("NetPlayerLocal", remoteA);
    });
    // A player who came from the session's list is not local.
    EXPECT_EQ(local, 0);
}

} // namespace
