/* Talks to itself over 127.0.0.1, by TCP both ways and by UDP, and checks every value
   that arrived: a mismatch ends the run with a runtime error naming it. Peers that stall,
   send half a message or vanish must end the waits at their time-outs. */
#include "ember_commands.h"

#define LOOPBACK 0x7F000001
#define BLOCK_BYTES 65536

static void expect(int holds, const char* what) {
    if (!holds) RuntimeError(_ebStrConst(what));
}

static int sameText(struct RuntimeString* got, const char* expected) {
    return _ebStrCompare(got, _ebStrConst(expected)) == 0;
}

/* The port of a fresh UDP stream is tried for the server, a few times should another
   program take it first. */
static int serverOnFreePort(int* port) {
    int attempt;
    for (attempt = 0; attempt < 20; ++attempt) {
        int probe = CreateUDPStream(0);
        int server;
        *port = UDPStreamPort(probe);
        CloseUDPStream(probe);
        server = CreateTCPServer(*port);
        if (server) return server;
    }
    return 0;
}

static int connectTo(int server, int port, int* accepted) {
    int client = OpenTCPStream(_ebStrConst("127.0.0.1"), port, 0);
    expect(client != 0, "OpenTCPStream failed");
    *accepted = AcceptTCPStream(server);
    expect(*accepted != 0, "AcceptTCPStream failed");
    return client;
}

static void sendsABlockAndValues(int client, int accepted, int port) {
    int sent = CreateBank(BLOCK_BYTES);
    int received = CreateBank(BLOCK_BYTES);
    int i;
    expect(TCPStreamIP(client) == LOOPBACK, "TCPStreamIP of the client");
    expect(TCPStreamPort(client) == port, "TCPStreamPort of the client");
    expect(TCPStreamIP(accepted) == LOOPBACK, "TCPStreamIP of the accepted stream");

    for (i = 0; i < BLOCK_BYTES; i += 4) PokeInt(sent, i, i * 2654435761u);
    expect(WriteBytes(sent, client, 0, BLOCK_BYTES) == BLOCK_BYTES, "WriteBytes of the block");
    expect(ReadBytes(received, accepted, 0, BLOCK_BYTES) == BLOCK_BYTES, "ReadBytes of the block");
    for (i = 0; i < BLOCK_BYTES; i += 4)
        expect(PeekInt(received, i) == (int)(i * 2654435761u), "the block's bytes");
    FreeBank(sent);
    FreeBank(received);

    WriteLine(accepted, _ebStrConst("reply line"));
    WriteFloat(accepted, -0.5f);
    expect(sameText(ReadLine(client), "reply line"), "ReadLine of the reply");
    expect(ReadFloat(client) == -0.5f, "ReadFloat of the reply");
    expect(Eof(client) == 0, "Eof of an open connection with nothing pending");
}

static void halfAMessageEndsAtTheReadTimeOut(int client, int accepted) {
    TCPTimeouts(100, 2000);
    WriteShort(client, 0x0102);
    expect(ReadInt(accepted) == 0x0102, "half an int reads its low bytes");
    expect(Eof(accepted) == -1, "Eof after a read that ran out of time");
    expect(ReadByte(accepted) == 0, "a failed stream reads nothing");
    TCPTimeouts(2000, 2000);
}

static void aVanishedPeerEndsTheStream(int client, int accepted) {
    WriteString(client, _ebStrConst("last"));
    WriteByte(client, 7);
    CloseTCPStream(client);
    expect(sameText(ReadString(accepted), "last"), "ReadString before the close");
    expect(Eof(accepted) == 0, "Eof with a byte still pending");
    expect(ReadShort(accepted) == 7, "the last byte");
    expect(Eof(accepted) == 1, "Eof after the peer closed");
}

static void tcpRoundTrip(void) {
    int port, accepted, client;
    int server = serverOnFreePort(&port);
    expect(server != 0, "CreateTCPServer failed");
    TCPTimeouts(2000, 2000);

    client = connectTo(server, port, &accepted);
    sendsABlockAndValues(client, accepted, port);
    halfAMessageEndsAtTheReadTimeOut(client, accepted);
    CloseTCPStream(client);
    CloseTCPStream(accepted);

    client = connectTo(server, port, &accepted);
    aVanishedPeerEndsTheStream(client, accepted);

    /* Closing the server takes its accepted streams with it. */
    client = connectTo(server, port, &accepted);
    CloseTCPServer(server);
    expect(ReadByte(client) == 0, "a read from a closed server's stream");
    expect(Eof(client) == 1, "Eof of a closed server's stream");
    CloseTCPStream(client);
}

static void udpRoundTrip(void) {
    int a = CreateUDPStream(0);
    int b = CreateUDPStream(0);
    expect(a != 0 && b != 0, "CreateUDPStream failed");
    UDPTimeouts(2000);

    WriteInt(a, 42);
    WriteString(a, _ebStrConst("hello"));
    SendUDPMsg(a, LOOPBACK, UDPStreamPort(b));
    expect(RecvUDPMsg(b) == LOOPBACK, "RecvUDPMsg of the first datagram");
    expect(UDPMsgPort(b) == UDPStreamPort(a), "UDPMsgPort");
    expect(ReadAvail(b) == 13, "the first datagram's size");
    expect(ReadInt(b) == 42, "ReadInt of the datagram");
    expect(sameText(ReadString(b), "hello"), "ReadString of the datagram");
    expect(Eof(b) == 1, "Eof at the datagram's end");

    WriteByte(b, 9);
    SendUDPMsg(b, UDPMsgIP(b), UDPMsgPort(b));
    expect(RecvUDPMsg(a) == LOOPBACK, "RecvUDPMsg of the answer");
    expect(ReadByte(a) == 9, "the answer's byte");

    /* Nobody sends any more: the receive ends at its time-out. */
    UDPTimeouts(50);
    expect(RecvUDPMsg(a) == 0, "RecvUDPMsg with nothing sent");
    CloseUDPStream(a);
    CloseUDPStream(b);
}

void __MAIN(void) {
    tcpRoundTrip();
    udpRoundTrip();
}
