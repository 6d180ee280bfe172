/*
 * Checks the sockets module's command table and the behaviour its commands share: how DottedIP and
 * the host list read addresses, what a bad handle or index does with and without a debugger, that
 * a second close destroys nothing more, that an accept ends quietly once the run must end, and
 * that the end of a run closes every socket left open. Commands are called by name through call;
 * the socket ones run inside runAsProgram, whose second argument false leaves the debugger out,
 * and whose returned events end with the run's error or its end.
 */
#include "command_calls.h"
#include "loopback_sockets.h"
#include "media/window/gx_runtime.h"
#include "net/sockets/sockets_module.h"
#include "registered_signatures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using ::testing::Contains;
using ::testing::Each;
using ::testing::Ne;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// A name that no resolver can hold (a label longer than 63 characters): unknown without
// asking any server.
const std::string unknownHost = std::string(70, 'a') + ".example";

// The table is compared as a whole vector, so order counts as well as spelling: a leading $ marks
// a text result, a leading % an int result and no sigil none, followed by the name and its
// parameters, with =0 marking a default.
TEST(SocketCommands, AreRegisteredInTheirOrder) {
    const std::vector<std::string> expected = {
        "$DottedIP%IP",
        "%CountHostIPs$host_name",
        "%HostIP%host_index",
        "%CreateUDPStream%port=0",
        "CloseUDPStream%udp_stream",
        "SendUDPMsg%udp_stream%dest_ip%dest_port=0",
        "%RecvUDPMsg%udp_stream",
        "%UDPStreamIP%udp_stream",
        "%UDPStreamPort%udp_stream",
        "%UDPMsgIP%udp_stream",
        "%UDPMsgPort%udp_stream",
        "UDPTimeouts%recv_timeout",
        "%OpenTCPStream$server%server_port%local_port=0",
        "CloseTCPStream%tcp_stream",
        "%CreateTCPServer%port",
        "CloseTCPServer%tcp_server",
        "%AcceptTCPStream%tcp_server",
        "%TCPStreamIP%tcp_stream",
        "%TCPStreamPort%tcp_stream",
        "TCPTimeouts%read_millis%accept_millis",
    };
    EXPECT_EQ(signaturesOf(sockets_register), expected);
}

// The int is read as 32 unsigned bits, so the sign does not matter: -1 gives four bytes of 255,
// and 0xC0A80001 cast to a negative int still gives 192.168.0.1.
TEST(DottedIP, WritesTheBytesMostSignificantFirst) {
    const struct {
        int ip;
        const char* text;
    } cases[] = {
        {0x7F000001, "127.0.0.1"},  {0, "0.0.0.0"},
        {-1, "255.255.255.255"},    {static_cast<int>(0xC0A80001u), "192.168.0.1"},
        {0x0A00FF09, "10.0.255.9"},
    };
    for (const auto& c : cases) EXPECT_EQ(take(call<RuntimeString*>("DottedIP", c.ip)), c.text);
}

// HostIP counts from 1, so the list is read from 1 up to CountHostIPs; index 0 is outside it, as
// the tests below show.
std::vector<int> hostIPs(const std::string& name) {
    std::vector<int> ips;
    const int count = call<int>("CountHostIPs", text(name));
    for (int i = 1; i <= count; ++i) ips.push_back(call<int>("HostIP", i));
    return ips;
}

TEST(HostNames, ResolveIntoTheListThatHostIPReads) {
    std::vector<int> localhost, dotted, unknown, thisHost;
    int afterUnknown = -1;
    runAsProgram(
        [&] {
            localhost = hostIPs("localhost");
            dotted = hostIPs("127.0.0.1");
            unknown = hostIPs(unknownHost);
            // HostIP(1) after the unknown name proves the unknown lookup emptied the list, rather
            // than leaving the localhost results of the lookup before it.
            afterUnknown = call<int>("HostIP", 1); // no debugger: outside the list reads 0
            thisHost = hostIPs("");
        },
        false);
    EXPECT_THAT(localhost, Contains(loopbackIp));
    EXPECT_EQ(dotted, std::vector<int>{loopbackIp});
    EXPECT_TRUE(unknown.empty());
    EXPECT_EQ(afterUnknown, 0) << "the list was emptied";
    EXPECT_FALSE(thisHost.empty()) << "an empty name means this machine";
    EXPECT_THAT(thisHost, Each(Ne(0)));
    // Loopback may appear among this machine's addresses only when it is the single one.
    if (std::count(thisHost.begin(), thisHost.end(), loopbackIp)) {
        EXPECT_EQ(thisHost.size(), 1u) << "loopback only when the machine has nothing else";
    }
}

// Without a debugger none of these indexes is an error: 0, -1, one past the end and a huge value
// all read 0.
TEST(HostNames, AnIndexOutsideTheListGivesZeroWithoutADebugger) {
    std::vector<int> outside;
    runAsProgram(
        [&] {
            const int count = call<int>("CountHostIPs", text("localhost"));
            for (int index : {0, -1, count + 1, 1 << 30})
                outside.push_back(call<int>("HostIP", index));
        },
        false);
    EXPECT_THAT(outside, Each(0));
}

// With a debugger attached a handle that is not in its registry, or an index outside the
// host list, ends the run with its message.
TEST(SocketCommands, WithADebuggerCheckHandlesAndIndexes) {
    // Each case is a separate program body and the message the debugger must see as the run's last
    // event.
    const struct {
        const char* what;
        std::function<void()> body;
        const char* message;
    } cases[] = {
        {"UDP handle 0", [] { call<int>("UDPStreamPort", 0); }, "UDP Stream does not exist"},
        {"UDP stream closed twice",
         [] {
             const int stream = call<int>("CreateUDPStream", 0);
             call("CloseUDPStream", stream);
             call("CloseUDPStream", stream);
         },
         "UDP Stream does not exist"},
        {"TCP server as UDP stream",
         [] {
             // A TCP server's handle is refused as a UDP stream: each kind has its own registry,
             // and a valid handle of one kind does not name an object of the other.
             int port = 0;
             call("SendUDPMsg", createServer(port), loopbackIp, 0);
         },
         "UDP Stream does not exist"},
        {"TCP handle 0", [] { call("CloseTCPStream", 0); }, "TCP Stream does not exist"},
        {"UDP stream as TCP stream",
         [] { call<int>("TCPStreamIP", call<int>("CreateUDPStream", 0)); },
         "TCP Stream does not exist"},
        {"server handle 0", [] { call<int>("AcceptTCPStream", 0); }, "TCP Server does not exist"},
        {"server closed twice",
         [] {
             int port = 0;
             const int server = createServer(port);
             call("CloseTCPServer", server);
             call("CloseTCPServer", server);
         },
         "TCP Server does not exist"},
        {"host index 0", [] { call<int>("HostIP", 0); }, "Host index out of range"},
        {"host index past the list",
         [] { call<int>("HostIP", call<int>("CountHostIPs", text("localhost")) + 1); },
         "Host index out of range"},
    };
    // Each case runs as its own program, so the error that ends one case cannot keep the next from
    // running; the error must be the last event, showing that it ended the run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> events = runAsProgram(c.body);
        EXPECT_EQ(events.back(), std::string("error ") + c.message);
    }
}

// Every close is made twice and then made on handle 0; without a debugger these are ignored, and
// the new UDP stream and the server on the same port show that the first close really freed the
// sockets.
TEST(SocketCommands, WithoutADebuggerClosingTwiceDestroysOnce) {
    int udpAfter = 0, serverAfter = 0;
    const std::vector<std::string> events = runAsProgram(
        [&] {
            const Connection c = connectOverLoopback();
            const int udp = call<int>("CreateUDPStream", 0);
            for (int twice = 0; twice < 2; ++twice) {
                call("CloseUDPStream", udp);
                call("CloseTCPStream", c.client);
                call("CloseTCPStream", c.accepted);
                call("CloseTCPServer", c.server);
            }
            call("CloseUDPStream", 0);
            call("CloseTCPStream", 0);
            call("CloseTCPServer", 0);
            udpAfter = call<int>("CreateUDPStream", 0);
            serverAfter = call<int>("CreateTCPServer", c.port);
        },
        false);
    EXPECT_NE(udpAfter, 0);
    EXPECT_NE(serverAfter, 0);
    EXPECT_THAT(events, Not(Contains(StartsWith("error"))));
}

// A connection is already queued, so the accept would return at once if the end request posted
// just before it were not honoured; it must end the program without ever returning and without an
// error event.
TEST(SocketCommands, AcceptEndsTheProgramSilentlyOnceTheRunMustEnd) {
    bool returned = false;
    const std::vector<std::string> events = runAsProgram([&] {
        int port = 0;
        const int server = createServer(port);
        call<int>("OpenTCPStream", text("127.0.0.1"), port, 0);
        gxRuntime::current()->postMessage(endRequest);
        call<int>("AcceptTCPStream", server);
        returned = true;
    });
    EXPECT_FALSE(returned);
    EXPECT_THAT(events, Not(Contains(StartsWith("error"))));
}

// The first run leaves a server, both stream ends and a UDP stream open; afterwards none of the
// stream handles is live any more.
TEST(SocketCommands, TheEndOfARunClosesEverySocketLeftOpen) {
    Connection c;
    int udp = 0, udpPort = 0;
    runAsProgram([&] {
        c = connectOverLoopback();
        udp = call<int>("CreateUDPStream", 0);
        udpPort = call<int>("UDPStreamPort", udp);
    });
    ASSERT_NE(c.accepted, 0);
    for (int stream : {udp, c.client, c.accepted}) EXPECT_FALSE(isStreamHandle(stream));

    // A second run binding the very same UDP port and TCP port proves the sockets were closed, not
    // just dropped from the registry.
    int udpAgain = 0, serverAgain = 0;
    runAsProgram([&] {
        udpAgain = call<int>("CreateUDPStream", udpPort);
        serverAgain = call<int>("CreateTCPServer", c.port);
    });
    EXPECT_NE(udpAgain, 0) << "the UDP stream's port is free";
    EXPECT_NE(serverAgain, 0) << "the server's port is free";
}

} // namespace
