/* The engine's side of the socket benchmark: moves 512 MB over a loopback TCP stream in
   16 KB banks (each written by WriteBytes and read back by ReadBytes on the accepted
   stream) and sends and receives 100,000 small UDP datagrams one by one. peer.c does the
   same work on BSD sockets. A transfer that comes up short ends the run with a runtime
   error. */
#include "../common/bench_program.h"

#define LOOPBACK 0x7F000001
#define BANK_BYTES 16384
#define DATAGRAM_BYTES 16

static void expect(int holds, const char* what) {
    if (!holds) RuntimeError(_ebStrConst(what));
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

static void measureTcp(int blocks) {
    int port, server, client, accepted, bank, block, start, elapsed;
    TCPTimeouts(10000, 10000);
    server = serverOnFreePort(&port);
    expect(server != 0, "CreateTCPServer failed");
    client = OpenTCPStream(_ebStrConst("127.0.0.1"), port, 0);
    expect(client != 0, "OpenTCPStream failed");
    accepted = AcceptTCPStream(server);
    expect(accepted != 0, "AcceptTCPStream failed");
    bank = CreateBank(BANK_BYTES);

    start = MilliSecs();
    for (block = 0; block < blocks; ++block) {
        expect(WriteBytes(bank, client, 0, BANK_BYTES) == BANK_BYTES, "WriteBytes came up short");
        expect(ReadBytes(bank, accepted, 0, BANK_BYTES) == BANK_BYTES, "ReadBytes came up short");
    }
    elapsed = MilliSecs() - start;

    FreeBank(bank);
    CloseTCPStream(client);
    CloseTCPServer(server);
    benchRow("TCP 16 KB banks through loopback", blocks, elapsed);
}

static void measureUdp(int datagrams) {
    int a, b, port, bank, i, start, elapsed;
    UDPTimeouts(1000);
    a = CreateUDPStream(0);
    b = CreateUDPStream(0);
    expect(a != 0 && b != 0, "CreateUDPStream failed");
    port = UDPStreamPort(b);
    bank = CreateBank(DATAGRAM_BYTES);

    start = MilliSecs();
    for (i = 0; i < datagrams; ++i) {
        PokeInt(bank, 0, i);
        WriteBytes(bank, a, 0, DATAGRAM_BYTES);
        SendUDPMsg(a, LOOPBACK, port);
        expect(RecvUDPMsg(b) == LOOPBACK, "a datagram did not arrive");
        expect(ReadBytes(bank, b, 0, DATAGRAM_BYTES) == DATAGRAM_BYTES, "a datagram came short");
        expect(PeekInt(bank, 0) == i, "datagrams out of order");
    }
    elapsed = MilliSecs() - start;

    FreeBank(bank);
    CloseUDPStream(a);
    CloseUDPStream(b);
    benchRow("UDP 16-byte datagrams", datagrams, elapsed);
}

void __MAIN(void) {
    benchStart();
    measureTcp(benchCount(512 * (1048576 / BANK_BYTES)));
    measureUdp(benchCount(100000));
    benchEnd();
}
