/* The engine's side of the socket benchmark: moves megabytes over a loopback TCP stream in
   16 KB banks (each written by WriteBytes and read back by ReadBytes on the accepted
   stream) and sends and receives small UDP datagrams one by one, timing each part with
   MilliSecs. Command line: "<megabytes> <datagrams> <result file>"; the result file gets
   the lines "tcp_ms N" and "udp_ms N", as socket_peer prints them. A transfer that comes
   up short ends the run with a runtime error. */
#include "ember_commands.h"

#define LOOPBACK 0x7F000001
#define BANK_BYTES 16384
#define DATAGRAM_BYTES 16

static void expect(int holds, const char* what) {
    if (!holds) RuntimeError(_ebStrConst(what));
}

/* Word n (from 0) of the command line, the words separated by single blanks. */
static struct RuntimeString* commandWord(int n) {
    int start = 1, end, k;
    for (k = 0; k < n; ++k) start = Instr(CommandLine(), _ebStrConst(" "), start) + 1;
    end = Instr(CommandLine(), _ebStrConst(" "), start);
    if (end == 0) end = Len(CommandLine()) + 1;
    return Mid(CommandLine(), start, end - start);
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

static int tcpMilliseconds(int megabytes) {
    int port, server, client, accepted, bank, block, start, elapsed;
    const int blocks = megabytes * (1048576 / BANK_BYTES);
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
    return elapsed;
}

static int udpMilliseconds(int datagrams) {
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
    return elapsed;
}

static void writeFigure(int file, const char* name, int milliseconds) {
    WriteLine(file, _ebStrConcat(_ebStrConst(name), _ebStrFromInt(milliseconds)));
}

void __MAIN(void) {
    const int megabytes = _ebStrToInt(commandWord(0));
    const int datagrams = _ebStrToInt(commandWord(1));
    const int tcp = tcpMilliseconds(megabytes);
    const int udp = udpMilliseconds(datagrams);
    const int results = WriteFile(commandWord(2));
    expect(results != 0, "cannot write the result file");
    writeFigure(results, "tcp_ms ", tcp);
    writeFigure(results, "udp_ms ", udp);
    CloseFile(results);
}
