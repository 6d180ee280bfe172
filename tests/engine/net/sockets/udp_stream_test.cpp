/*
 * Tests the runtime's UDP stream commands by running each lambda through runAsProgram and calling
 * the commands by name with call. The lambdas only store what the commands return, and the checks
 * run afterwards. A typical test makes streams on ports the system chooses, composes a datagram
 * with write commands, sends it over loopback with SendUDPMsg, receives it with RecvUDPMsg and
 * reads it back. The cases cover eof for each datagram, empty datagrams, port zero as the sender's
 * own port, receives that time out, polling, and binding a port only once.
 */
#include "command_calls.h"
#include "loopback_sockets.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

using namespace std::string_literals;

TEST(UDPStreams, BeforeAnyDatagramReadNothingAndReportTheirOwnAddress) {
    // Each result starts at a value the command should not return, such as -1 for avail and byte,
    // so a call that never ran fails its check.
    int port = 0, localIp = -1, senderIp = -1, senderPort = 0, eof = 0, avail = -1, byte = -1;
    runAsProgram([&] {
        // Port 0 lets the system pick the port, which UDPStreamPort then reports as a positive
        // number.
        const int stream = call<int>("CreateUDPStream", 0);
        port = call<int>("UDPStreamPort", stream);
        localIp = call<int>("UDPStreamIP", stream);
        // No datagram has arrived yet, so the checks below expect the sender's address and port to
        // equal the stream's own.
        senderIp = call<int>("UDPMsgIP", stream);
        senderPort = call<int>("UDPMsgPort", stream);
        eof = call<int>("Eof", stream);
        avail = call<int>("ReadAvail", stream);
        // The checks expect ReadByte on an empty stream to return 0 rather than wait.
        byte = call<int>("ReadByte", stream);
    });
    EXPECT_GT(port, 0) << "the system picks a port";
    EXPECT_EQ(localIp, 0) << "bound to every local address";
    EXPECT_EQ(senderIp, localIp);
    EXPECT_EQ(senderPort, port);
    EXPECT_EQ(eof, 1);
    EXPECT_EQ(avail, 0);
    EXPECT_EQ(byte, 0);
}

TEST(UDPStreams, WritesComposeOneDatagramPerSend) {
    int sender = -1, receiver = 0, from = 0, fromPort = 0, senderPort = 0;
    std::string first, second;
    int sizeOfFirst = 0, eofAfterFirst = 0;
    runAsProgram([&] {
        sender = call<int>("CreateUDPStream", 0);
        receiver = call<int>("CreateUDPStream", 0);
        senderPort = call<int>("UDPStreamPort", sender);
        const int to = call<int>("UDPStreamPort", receiver);
        // UDPTimeouts names no stream, and it sets how long the later RecvUDPMsg calls wait.
        call("UDPTimeouts", 2000);

        // The two writes add up to a single datagram of five bytes, "abcde", because nothing is
        // sent between them.
        writeBytes(sender, "abc");
        writeBytes(sender, "de");
        call("SendUDPMsg", sender, loopbackIp, to);
        // This byte goes out alone in the second datagram, so the first send must have emptied the
        // outgoing buffer.
        writeBytes(sender, "f");
        call("SendUDPMsg", sender, loopbackIp, to);

        // RecvUDPMsg returns the sender's address and makes that datagram the stream's readable
        // content.
        from = call<int>("RecvUDPMsg", receiver);
        fromPort = call<int>("UDPMsgPort", receiver);
        sizeOfFirst = call<int>("ReadAvail", receiver);
        // The call asks for 16 bytes but only 5 are there, and the check expects exactly "abcde",
        // so a read stops at the datagram's end.
        first = readBytes(receiver, 16);
        eofAfterFirst = call<int>("Eof", receiver);
        // The next receive replaces the exhausted first datagram with "f".
        call<int>("RecvUDPMsg", receiver);
        second = readBytes(receiver, 16);
    });
    EXPECT_EQ(from, loopbackIp);
    EXPECT_EQ(fromPort, senderPort);
    EXPECT_EQ(sizeOfFirst, 5);
    EXPECT_EQ(first, "abcde");
    EXPECT_EQ(eofAfterFirst, 1) << "eof is per datagram";
    EXPECT_EQ(second, "f") << "a successful send starts the next datagram empty";
}

// Pieces of every length up to past 16 bytes, in both directions: small pieces are
// copied differently from large ones, and one datagram holds them all in order.
TEST(UDPStreams, PiecesOfEveryLengthKeepTheirBytesAndOrder) {
    // The lengths fall on each side of 4, 8 and 16 and end with 40 and 300, for 427 bytes in one
    // datagram.
    const int lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 40, 300};
    std::string sent;
    // Each byte depends on its position, so a piece that moves changes the text; the first piece
    // is 'A' and the second begins 'A' + 7 = 'H'.
    for (const int length : lengths)
        for (int i = 0; i < length; ++i) sent += char('A' + (sent.size() * 7 + i) % 61);
    std::string received;
    int arrived = 0;
    runAsProgram([&] {
        const int a = call<int>("CreateUDPStream", 0);
        const int b = call<int>("CreateUDPStream", 0);
        call("UDPTimeouts", 2000);
        // at walks through sent, so the pieces are consecutive substrings written in order.
        size_t at = 0;
        for (const int length : lengths) {
            writeBytes(a, sent.substr(at, length));
            at += length;
        }
        call("SendUDPMsg", a, loopbackIp, call<int>("UDPStreamPort", b));
        call<int>("RecvUDPMsg", b);
        arrived = call<int>("ReadAvail", b);
        // The reads use the same lengths in reverse order, starting 300, 40, 17, so they cross the
        // write boundaries, and their sum is still 427.
        for (auto length = std::rbegin(lengths); length != std::rend(lengths); ++length)
            received += readBytes(b, *length);
    });
    EXPECT_EQ(arrived, static_cast<int>(sent.size()));
    EXPECT_EQ(received, sent) << "read back in pieces of other lengths";
}

TEST(UDPStreams, TheStreamCommandsTakeDatagramsApart) {
    int number = 0;
    float real = 0;
    // tooLong starts as "x", so a ReadString that never ran fails the size check.
    std::string word, line, tooLong = "x";
    runAsProgram([&] {
        const int a = call<int>("CreateUDPStream", 0);
        const int b = call<int>("CreateUDPStream", 0);
        call("UDPTimeouts", 2000);
        call("WriteInt", a, -7);
        call("WriteFloat", a, 2.5f);
        call("WriteString", a, text("word"));
        call("WriteLine", a, text("a line"));
        call("SendUDPMsg", a, loopbackIp, call<int>("UDPStreamPort", b));
        call<int>("RecvUDPMsg", b);
        number = call<int>("ReadInt", b);
        real = call<float>("ReadFloat", b);
        word = take(call<RuntimeString*>("ReadString", b));
        line = take(call<RuntimeString*>("ReadLine", b));
        call("WriteInt", a, 100); // a string length beyond the datagram
        call("WriteInt", a, 0x64636261);
        call("SendUDPMsg", a, loopbackIp, call<int>("UDPStreamPort", b));
        call<int>("RecvUDPMsg", b);
        tooLong = take(call<RuntimeString*>("ReadString", b));
    });
    EXPECT_EQ(number, -7);
    EXPECT_EQ(real, 2.5f);
    EXPECT_EQ(word, "word");
    EXPECT_EQ(line, "a line");
    // A string longer than the datagram keeps its stated length and begins with the
    // bytes that arrived.
    EXPECT_EQ(tooLong.size(), 100u);
    EXPECT_EQ(tooLong.substr(0, 4), "abcd");
}

// No bytes are written before the send, yet a datagram still arrives.
TEST(UDPStreams, AnEmptyDatagramArrivesWithItsSender) {
    int from = 0, eof = 0, avail = -1;
    runAsProgram([&] {
        const int a = call<int>("CreateUDPStream", 0);
        const int b = call<int>("CreateUDPStream", 0);
        call("UDPTimeouts", 2000);
        call("SendUDPMsg", a, loopbackIp, call<int>("UDPStreamPort", b));
        from = call<int>("RecvUDPMsg", b);
        eof = call<int>("Eof", b);
        avail = call<int>("ReadAvail", b);
    });
    EXPECT_EQ(from, loopbackIp);
    EXPECT_EQ(eof, 1);
    EXPECT_EQ(avail, 0);
}

// A destination port of 0 sends to the stream's own port, so the stream receives its own "self".
TEST(UDPStreams, DestinationPortZeroIsTheSendersOwnPort) {
    int from = 0, fromPort = 0, port = -1;
    std::string bytes;
    runAsProgram([&] {
        const int stream = call<int>("CreateUDPStream", 0);
        port = call<int>("UDPStreamPort", stream);
        call("UDPTimeouts", 2000);
        writeBytes(stream, "self");
        call("SendUDPMsg", stream, loopbackIp, 0);
        from = call<int>("RecvUDPMsg", stream);
        fromPort = call<int>("UDPMsgPort", stream);
        bytes = readBytes(stream, 4);
    });
    EXPECT_EQ(from, loopbackIp);
    EXPECT_EQ(fromPort, port);
    EXPECT_EQ(bytes, "self");
}

// The receive that times out returns 0, and the unread "cd", the sender's port and eof 0 all stay
// from the first datagram.
TEST(UDPStreams, AReceiveThatTimesOutKeepsThePreviousDatagram) {
    int second = -1, eof = -2, fromPort = 0, senderPort = -1;
    std::string head, rest;
    runAsProgram([&] {
        const int a = call<int>("CreateUDPStream", 0);
        const int b = call<int>("CreateUDPStream", 0);
        senderPort = call<int>("UDPStreamPort", a);
        call("UDPTimeouts", 2000);
        writeBytes(a, "abcd");
        call("SendUDPMsg", a, loopbackIp, call<int>("UDPStreamPort", b));
        call<int>("RecvUDPMsg", b);
        head = readBytes(b, 2);
        // The wait is shortened, so the receive with nothing queued ends quickly.
        call("UDPTimeouts", 50);
        second = call<int>("RecvUDPMsg", b);
        fromPort = call<int>("UDPMsgPort", b);
        eof = call<int>("Eof", b);
        rest = readBytes(b, 8);
    });
    EXPECT_EQ(head, "ab");
    EXPECT_EQ(second, 0);
    EXPECT_EQ(fromPort, senderPort);
    EXPECT_EQ(eof, 0);
    EXPECT_EQ(rest, "cd");
}

// A negative wait makes RecvUDPMsg return 0 at once when nothing is queued.
TEST(UDPStreams, ANegativeReceiveTimeOutOnlyPolls) {
    int nothing = -1, later = 0;
    runAsProgram([&] {
        const int a = call<int>("CreateUDPStream", 0);
        const int b = call<int>("CreateUDPStream", 0);
        call("UDPTimeouts", -1);
        nothing = call<int>("RecvUDPMsg", b);
        // The longer wait comes back before the real send, so the second receive can take the
        // datagram.
        call("UDPTimeouts", 2000);
        call("SendUDPMsg", a, loopbackIp, call<int>("UDPStreamPort", b));
        later = call<int>("RecvUDPMsg", b);
    });
    EXPECT_EQ(nothing, 0);
    EXPECT_EQ(later, loopbackIp) << "the stream still receives";
}

// Creating a stream on a port already bound returns 0; after CloseUDPStream the same port binds
// again.
TEST(UDPStreams, APortCanBeBoundOnce) {
    int first = 0, second = -1, afterClose = 0;
    runAsProgram([&] {
        first = call<int>("CreateUDPStream", 0);
        const int port = call<int>("UDPStreamPort", first);
        second = call<int>("CreateUDPStream", port);
        call("CloseUDPStream", first);
        afterClose = call<int>("CreateUDPStream", port);
    });
    EXPECT_NE(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_NE(afterClose, 0) << "closing frees the port";
}

} // namespace
