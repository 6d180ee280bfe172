#pragma once

#include "command_calls.h"
#include "core/boundary/object_handle.h"
#include "core/files/stream.h"

#include <string>

// Helpers for socket tests that run inside runAsProgram; every address is 127.0.0.1.

constexpr int loopbackIp = 0x7F000001;

// A TCP server on a port that was free a moment ago: the system picks a port for a UDP
// stream, which is closed and the port tried for TCP (tried again a few times, should a
// parallel test take it first). 0 when no attempt succeeded.
inline int createServer(int& port) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int probe = call<int>("CreateUDPStream", 0);
        port = call<int>("UDPStreamPort", probe);
        call("CloseUDPStream", probe);
        if (const int server = call<int>("CreateTCPServer", port)) return server;
    }
    return 0;
}

// A server, a stream connected to it and the stream it accepted for that connection.
struct Connection {
    int port = 0;
    int server = 0;
    int client = 0;
    int accepted = 0;
};

// Leaves the accept time-out at 1 s and the read time-out as given.
inline Connection connectOverLoopback(int readTimeout = 1000) {
    Connection connection;
    call("TCPTimeouts", readTimeout, 1000);
    connection.server = createServer(connection.port);
    if (!connection.server) return connection;
    connection.client = call<int>("OpenTCPStream", text("127.0.0.1"), connection.port, 0);
    connection.accepted = call<int>("AcceptTCPStream", connection.server);
    return connection;
}

// The bytes a stream delivers for a read of count bytes, through a bank as programs do.
inline std::string readBytes(int stream, int count) {
    const int bank = call<int>("CreateBank", count);
    const int got = call<int>("ReadBytes", bank, stream, 0, count);
    std::string bytes;
    for (int i = 0; i < got; ++i) bytes += char(call<int>("PeekByte", bank, i));
    call("FreeBank", bank);
    return bytes;
}

// Writes the bytes through a bank; the count the stream took.
inline int writeBytes(int stream, const std::string& bytes) {
    const int bank = call<int>("CreateBank", static_cast<int>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) call("PokeByte", bank, static_cast<int>(i), bytes[i]);
    const int taken = call<int>("WriteBytes", bank, stream, 0, static_cast<int>(bytes.size()));
    call("FreeBank", bank);
    return taken;
}

// Whether the handle names a live stream of the runtime's stream registry.
inline bool isStreamHandle(int handle) { return isStream(objectOfHandle<Stream>(handle)); }
