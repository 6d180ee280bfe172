/* The plain side of the socket benchmark: the same work as engine.c, written directly
   against BSD sockets. Everything goes to 127.0.0.1. */
#include "bench_hosted.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

/* One TCP block is 16 KB, so a megabyte takes 1048576 / 16384 = 64 blocks. */
#define BANK_BYTES 16384
#define DATAGRAM_BYTES 16

/* perror prints the given name with the text for the current errno, then the process exits with
   status 1; every socket error in this file ends the run this way. */
static void fail(const char* what) {
    perror(what);
    exit(1);
}

static struct sockaddr_in loopback(int port) {
    struct sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

/* Reads back the port the kernel chose for a socket bound to port 0, so that the other socket can
   be aimed at it. */
static int boundPort(int socket) {
    struct sockaddr_in address;
    socklen_t length = sizeof address;
    if (getsockname(socket, (struct sockaddr*)&address, &length) != 0) fail("getsockname");
    return ntohs(address.sin_port);
}

/* send may take fewer bytes than asked, so the loop advances past what went and sends the rest;
   MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. */
static void sendAll(int socket, const char* bytes, int count) {
    while (count > 0) {
        const ssize_t sent = send(socket, bytes, count, MSG_NOSIGNAL);
        if (sent <= 0) fail("send");
        bytes += sent;
        count -= sent;
    }
}

/* recv returns 0 once the peer has closed, which counts as failure here because all count bytes
   are expected. */
static void receiveAll(int socket, char* bytes, int count) {
    while (count > 0) {
        const ssize_t got = recv(socket, bytes, count, 0);
        if (got <= 0) fail("recv");
        bytes += got;
        count -= got;
    }
}

static void measureTcp(int blocks) {
    static char bank[BANK_BYTES];
    struct sockaddr_in address = loopback(0);
    int listener, client, accepted, block;
    double start, elapsed;

    listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0 || bind(listener, (struct sockaddr*)&address, sizeof address) != 0 ||
        listen(listener, 5) != 0)
        fail("listener");
    address = loopback(boundPort(listener));
    client = socket(AF_INET, SOCK_STREAM, 0);
    if (client < 0 || connect(client, (struct sockaddr*)&address, sizeof address) != 0)
        fail("connect");
    /* connect has already returned because the kernel completes the handshake into the listener's
       backlog, so a single thread can connect first and accept afterwards. */
    accepted = accept(listener, NULL, NULL);
    if (accepted < 0) fail("accept");

    start = benchNow();
    for (block = 0; block < blocks; ++block) {
        sendAll(client, bank, BANK_BYTES);
        receiveAll(accepted, bank, BANK_BYTES);
    }
    elapsed = benchNow() - start;

    close(client);
    close(accepted);
    close(listener);
    benchRow("TCP 16 KB banks through loopback", blocks, elapsed);
}

static void measureUdp(int datagrams) {
    char datagram[DATAGRAM_BYTES] = {0};
    struct sockaddr_in address = loopback(0);
    struct sockaddr_in sender;
    socklen_t senderLength;
    int a, b, i;
    double start, elapsed;

    a = socket(AF_INET, SOCK_DGRAM, 0);
    b = socket(AF_INET, SOCK_DGRAM, 0);
    if (a < 0 || b < 0 || bind(a, (struct sockaddr*)&address, sizeof address) != 0 ||
        bind(b, (struct sockaddr*)&address, sizeof address) != 0)
        fail("datagram sockets");
    address = loopback(boundPort(b));

    start = benchNow();
    for (i = 0; i < datagrams; ++i) {
        memcpy(datagram, &i, sizeof i);
        if (sendto(a, datagram, DATAGRAM_BYTES, MSG_NOSIGNAL, (struct sockaddr*)&address,
                   sizeof address) != DATAGRAM_BYTES)
            fail("sendto");
        /* recvfrom overwrites the length with the size of the sender's address, so it is reset
           before every call. */
        senderLength = sizeof sender;
        if (recvfrom(b, datagram, DATAGRAM_BYTES, 0, (struct sockaddr*)&sender, &senderLength) !=
            DATAGRAM_BYTES)
            fail("recvfrom");
        /* The buffer now holds the received bytes, so this confirms that the datagram that arrived
           is the one carrying the index just sent. */
        if (memcmp(datagram, &i, sizeof i) != 0) fail("datagrams out of order");
    }
    elapsed = benchNow() - start;

    close(a);
    close(b);
    benchRow("UDP 16-byte datagrams", datagrams, elapsed);
}

int main(int argc, char** argv) {
    benchStart(argc, argv);
    /* The default amounts handed to benchCount are 512 * 64 = 32,768 blocks, which is 512 MB, and
       100,000 datagrams. */
    measureTcp(benchCount(512 * (1048576 / BANK_BYTES)));
    measureUdp(benchCount(100000));
    benchEnd();
    return 0;
}
