/*
 * Drives TCP streams and servers over loopback inside runAsProgram: data both ways, the local port
 * and name given to an open, refused and unanswered opens, and how time-outs of zero, negative
 * values and real waits end accepts, reads and writes. A read or write that fails leaves the
 * stream failed, with Eof -1, while a peer that closed gives Eof 1. Both ends of every connection
 * live in the one program thread, so each test writes before it reads, and the kernel's buffers
 * hold the bytes in between.
 */
#include "command_calls.h"
#include "loopback_sockets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each stream reports its peer: the client sees the server's port, while the accepted stream sees
// the client's port, which the system chose, so it can only be checked for nonzero.
TEST(TCPStreams, CarryTheStreamCommandsBothWays) {
    Connection c;
    int clientPeerIp = 0, clientPeerPort = 0, acceptedPeerIp = 0, acceptedPeerPort = 0;
    int number = 0, reply = 0;
    std::string word, line;
    runAsProgram([&] {
        c = connectOverLoopback();
        clientPeerIp = call<int>("TCPStreamIP", c.client);
        clientPeerPort = call<int>("TCPStreamPort", c.client);
        acceptedPeerIp = call<int>("TCPStreamIP", c.accepted);
        acceptedPeerPort = call<int>("TCPStreamPort", c.accepted);

        call("WriteInt", c.client, 123456789);
        call("WriteString", c.client, text("word"));
        call("WriteLine", c.client, text("a line"));
        number = call<int>("ReadInt", c.accepted);
        word = take(call<RuntimeString*>("ReadString", c.accepted));
        line = take(call<RuntimeString*>("ReadLine", c.accepted));
        call("WriteShort", c.accepted, 4242);
        reply = call<int>("ReadShort", c.client);
    });
    ASSERT_NE(c.server, 0);
    ASSERT_NE(c.client, 0);
    ASSERT_NE(c.accepted, 0);
    EXPECT_EQ(clientPeerIp, loopbackIp);
    EXPECT_EQ(clientPeerPort, c.port);
    EXPECT_EQ(acceptedPeerIp, loopbackIp);
    EXPECT_NE(acceptedPeerPort, 0);
    EXPECT_EQ(number, 123456789);
    EXPECT_EQ(word, "word");
    EXPECT_EQ(line, "a line");
    EXPECT_EQ(reply, 4242);
}

// A port just freed by a UDP probe is very likely free for TCP as well; the accepted stream must
// then report it as its peer's port.
TEST(TCPStreams, AnOpenStreamConnectsFromTheLocalPortAskedFor) {
    int acceptedPeerPort = 0, localPort = -1, accepted = 0;
    runAsProgram([&] {
        int port = 0;
        const int server = createServer(port);
        const int probe = call<int>("CreateUDPStream", 0);
        localPort = call<int>("UDPStreamPort", probe);
        call("CloseUDPStream", probe);
        call("TCPTimeouts", 1000, 1000);
        call<int>("OpenTCPStream", text("127.0.0.1"), port, localPort);
        accepted = call<int>("AcceptTCPStream", server);
        acceptedPeerPort = call<int>("TCPStreamPort", accepted);
    });
    ASSERT_NE(accepted, 0);
    EXPECT_EQ(acceptedPeerPort, localPort);
}

TEST(TCPStreams, AServerNameIsResolved) {
    int client = 0, accepted = 0, number = 0;
    runAsProgram([&] {
        int port = 0;
        const int server = createServer(port);
        call("TCPTimeouts", 1000, 1000);
        client = call<int>("OpenTCPStream", text("localhost"), port, 0);
        accepted = call<int>("AcceptTCPStream", server);
        call("WriteInt", client, 99);
        number = call<int>("ReadInt", accepted);
    });
    EXPECT_NE(client, 0);
    EXPECT_NE(accepted, 0);
    EXPECT_EQ(number, 99);
}

// The server is closed at once, so its port refuses; the 70-letter label cannot resolve, so the
// open fails without a connection attempt.
TEST(TCPStreams, NothingToConnectToGivesNoStream) {
    int refused = -1, unknown = -1;
    runAsProgram([&] {
        int port = 0;
        call("CloseTCPServer", createServer(port));
        refused = call<int>("OpenTCPStream", text("127.0.0.1"), port, 0);
        unknown = call<int>("OpenTCPStream", text(std::string(70, 'a') + ".example"), port, 0);
    });
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(unknown, 0);
}

// A server that accepts nothing takes connections into its queue until the queue is
// full; Linux then ignores further handshakes instead of refusing them, and the open
// must give up by itself. Once the server accepts one, there is room for one more.
TEST(TCPStreams, AServerWhoseQueueIsFullGivesNoStream) {
    // This bounds the loop should the queue never fill, and the test then fails on the count.
    constexpr size_t mostAttempts = 64;
    std::vector<int> opened;
    int accepted = 0, afterAccepting = 0;
    runAsProgram([&] {
        int port = 0;
        const int server = createServer(port);
        call("TCPTimeouts", 1000, 1000);
        while (opened.size() < mostAttempts) {
            const int stream = call<int>("OpenTCPStream", text("127.0.0.1"), port, 0);
            // Once the queue is full the handshake goes unanswered, and the open gives 0 when its
            // time-out runs out, ending the loop.
            if (!stream) break;
            opened.push_back(stream);
        }
        // Accepting one connection empties a slot of the queue, so the next open must succeed.
        accepted = call<int>("AcceptTCPStream", server);
        afterAccepting = call<int>("OpenTCPStream", text("127.0.0.1"), port, 0);
    });
    EXPECT_GT(opened.size(), 0u);
    EXPECT_LT(opened.size(), mostAttempts) << "the queue never filled";
    EXPECT_NE(accepted, 0);
    EXPECT_NE(afterAccepting, 0);
}

// With a 50 ms read time-out, a read of 4 bytes that finds only 2 hands back those 2 and leaves
// the stream failed with Eof -1.
TEST(TCPStreams, AReadThatRunsOutOfTimeFailsTheStream) {
    std::string partial, later;
    int eof = 0, eofLater = 0;
    runAsProgram([&] {
        const Connection c = connectOverLoopback(50);
        writeBytes(c.client, "ab");
        partial = readBytes(c.accepted, 4);
        eof = call<int>("Eof", c.accepted);
        // More bytes arrive and the read time-out is raised to 1000 ms, yet the failed stream
        // reads nothing.
        writeBytes(c.client, "cd");
        call("TCPTimeouts", 1000, 0);
        later = readBytes(c.accepted, 2);
        eofLater = call<int>("Eof", c.accepted);
    });
    EXPECT_EQ(partial, "ab");
    EXPECT_EQ(eof, -1);
    EXPECT_EQ(later, "") << "a failed stream stays failed";
    EXPECT_EQ(eofLater, -1);
}

// Eof separates a closed peer from a live one: 0 before anything was written, 0 while the byte "b"
// is still unread, and 1 once the read of 4 bytes came up short against the close.
TEST(TCPStreams, APeerThatClosesEndsTheStream) {
    std::string partial;
    int eof = 0, openEof = -1, pendingEof = -1;
    runAsProgram([&] {
        const Connection c = connectOverLoopback();
        openEof = call<int>("Eof", c.accepted);
        writeBytes(c.client, "ab");
        call("CloseTCPStream", c.client);
        readBytes(c.accepted, 1);
        pendingEof = call<int>("Eof", c.accepted);
        partial = readBytes(c.accepted, 4);
        eof = call<int>("Eof", c.accepted);
    });
    EXPECT_EQ(openEof, 0) << "connected with nothing pending";
    EXPECT_EQ(pendingEof, 0) << "a byte is still to be read";
    EXPECT_EQ(partial, "b");
    EXPECT_EQ(eof, 1);
}

// With an accept time-out of 0 and nothing queued, the accept returns 0 at once, and the server
// still accepts later.
TEST(TCPStreams, AcceptWithTimeOutZeroOnlyPolls) {
    int none = -1, later = 0;
    runAsProgram([&] {
        int port = 0;
        const int server = createServer(port);
        call("TCPTimeouts", 1000, 0);
        none = call<int>("AcceptTCPStream", server);
        call<int>("OpenTCPStream", text("127.0.0.1"), port, 0);
        call("TCPTimeouts", 1000, 1000);
        later = call<int>("AcceptTCPStream", server);
    });
    EXPECT_EQ(none, 0);
    EXPECT_NE(later, 0) << "the server stays usable";
}

// Negative time-outs behave as 0: an accept with nothing queued returns 0, and a 4-byte read with
// only 2 bytes waiting fails the stream.
TEST(TCPStreams, NegativeTimeOutsOnlyPoll) {
    int none = -1, accepted = 0, whole = 0, eofWhole = -2;
    std::string partial;
    int eofPartial = 0;
    runAsProgram([&] {
        int port = 0;
        const int server = createServer(port);
        call("TCPTimeouts", -1, -1);
        none = call<int>("AcceptTCPStream", server);
        const int client = call<int>("OpenTCPStream", text("127.0.0.1"), port, 0);
        call("TCPTimeouts", 1000, 1000);
        accepted = call<int>("AcceptTCPStream", server);
        call("WriteInt", client, 7);
        whole = call<int>("ReadInt", accepted);
        eofWhole = call<int>("Eof", accepted);
        // -5 as read time-out: at most the two waiting bytes come back, and Eof turns -1 as with a
        // time-out of 0.
        writeBytes(client, "ab");
        call("TCPTimeouts", -5, 0);
        partial = readBytes(accepted, 4);
        eofPartial = call<int>("Eof", accepted);
    });
    EXPECT_EQ(none, 0);
    EXPECT_NE(accepted, 0) << "the server is not broken";
    EXPECT_EQ(whole, 7);
    EXPECT_EQ(eofWhole, 0);
    EXPECT_LE(partial.size(), 2u);
    EXPECT_EQ(eofPartial, -1) << "too few bytes waiting, as with a time-out of 0";
}

// 32 MiB is more than the loopback buffers hold while the accepted end never reads, so the write
// stalls and ends at the 200 ms time-out, having taken only part of the bank.
TEST(TCPStreams, AWriteToAPeerThatStopsReadingEndsAtTheTimeOut) {
    const int size = 32 * 1024 * 1024;
    int taken = -1, eof = 0;
    runAsProgram([&] {
        const Connection c = connectOverLoopback(200);
        const int bank = call<int>("CreateBank", size);
        taken = call<int>("WriteBytes", bank, c.client, 0, size);
        eof = call<int>("Eof", c.client);
    });
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, size);
    EXPECT_EQ(eof, -1);
}

// The accepted end is closed with bytes still unread, which resets the connection; further writes
// from the client must then fail, and the events must still end with the program's normal end.
TEST(TCPStreams, WritingToAPeerThatHasGoneFailsWithoutEndingTheEngine) {
    int failedAfter = -1, eof = 0;
    std::vector<std::string> events = runAsProgram([&] {
        const Connection c = connectOverLoopback();
        writeBytes(c.client, "unread");
        readBytes(c.accepted, 1);
        // Closing with bytes unread resets the connection.
        call("CloseTCPStream", c.accepted);
        const std::string block(1024, 'x');
        // The reset reaches the client some time after the close, so writes of 1 KiB are repeated,
        // 5 ms apart and at most 200 times, until one takes less than the whole block.
        for (int attempt = 0; attempt < 200 && failedAfter < 0; ++attempt) {
            if (writeBytes(c.client, block) < 1024) failedAfter = attempt;
            call("Delay", 5);
        }
        eof = call<int>("Eof", c.client);
    });
    EXPECT_GE(failedAfter, 0);
    EXPECT_EQ(eof, -1);
    EXPECT_EQ(events.back(), "info Program has ended");
}

// Closing the server also destroys its accepted stream: the handle goes stale, the client reads
// nothing and sees Eof 1, and the port can be listened on again.
TEST(TCPServers, ClosingAServerClosesItsAcceptedStreams) {
    Connection c;
    bool acceptedWasStream = false, acceptedIsStream = true;
    std::string fromServer = "x";
    int clientEof = 0, reopened = 0;
    const std::vector<std::string> events = runAsProgram([&] {
        c = connectOverLoopback();
        acceptedWasStream = isStreamHandle(c.accepted);
        call("CloseTCPServer", c.server);
        acceptedIsStream = isStreamHandle(c.accepted);
        fromServer = readBytes(c.client, 1);
        clientEof = call<int>("Eof", c.client);
        reopened = call<int>("CreateTCPServer", c.port);
        // The stale accepted handle must give the TCP Stream error, and it must be the last event
        // of the run.
        call<int>("TCPStreamIP", c.accepted);
    });
    EXPECT_TRUE(acceptedWasStream);
    EXPECT_FALSE(acceptedIsStream);
    EXPECT_EQ(fromServer, "");
    EXPECT_EQ(clientEof, 1) << "the client sees the connection closed";
    EXPECT_NE(reopened, 0) << "the port can be listened on again";
    EXPECT_EQ(events.back(), "error TCP Stream does not exist");
}

// Closing only the accepted stream leaves the server accepting: a second connection is accepted
// and carries an int.
TEST(TCPServers, ClosingAnAcceptedStreamLeavesTheServerWorking) {
    int second = 0, number = 0;
    runAsProgram([&] {
        const Connection c = connectOverLoopback();
        call("CloseTCPStream", c.accepted);
        const int client = call<int>("OpenTCPStream", text("127.0.0.1"), c.port, 0);
        second = call<int>("AcceptTCPStream", c.server);
        call("WriteInt", client, 5);
        number = call<int>("ReadInt", second);
        call("CloseTCPServer", c.server);
    });
    EXPECT_NE(second, 0);
    EXPECT_EQ(number, 5);
}

} // namespace
