// Names longer than a session carries, through the commands and real sessions on
// loopback: this process is the program, and the other peer a session of its own.
#include "command_calls.h"
#include "platform/sessions/session.h"
#include "program_messages.h"
#include "session_waits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Another program hosts a game under a name of the length; this one joins it by the same
// name.
TEST(SessionNames, AGameIsJoinedByTheNameItWasHostedUnder) {
    for (size_t length : {maxNameSize, maxNameSize + 1, size_t{300}}) {
        SCOPED_TRACE(length);
        const int port = useFreeSessionPort();
        const std::string name = std::string(length - 1, 'g') + "!";
        std::unique_ptr<Session> host = createSession(name);
        ASSERT_NE(host, nullptr);
        int joined = -1;
        runAsProgram([&] {
            joined = call<int>("JoinNetGame", text(name), text(address(port)));
            call("StopNetGame");
        });
        EXPECT_EQ(joined, 1);
    }
}

// The program names a player with more bytes than a session carries: it reads the same
// name for it as another peer of the game does.
TEST(SessionNames, APlayerHasOneNameAtEveryPeer) {
    const int port = useFreeSessionPort();
    const std::string name = std::string(299, 'p') + "!";
    int hosted = 0;
    std::string own;
    std::vector<Got> atOther;
    runAsProgram([&] {
        hosted = call<int>("HostNetGame", text("Game"));
        std::unique_ptr<Session> other = joinAt(port);
        if (!other) return;
        const int player = call<int>("CreateNetPlayer", text(name));
        atOther = receiveUntil(*other, is(SessionEvent::PlayerCreated));
        own = playerName(player);
        call("StopNetGame");
    });
    ASSERT_EQ(hosted, 2);
    ASSERT_FALSE(atOther.empty());
    EXPECT_EQ(own, atOther.back().name);
    EXPECT_EQ(own, name.substr(0, maxNameSize));
}

} // namespace
