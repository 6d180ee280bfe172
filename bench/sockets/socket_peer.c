/* The plain side of the socket benchmark: the same work as socket_bench.c, written
   directly against BSD sockets. Arguments: <megabytes> <datagrams>; prints the lines
   "tcp_ms N" and "udp_ms N". Everything goes to 127.0.0.1. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

/* A megabyte is 64 of these blocks (1048576 / 16384), the factor tcpMilliseconds multiplies by. */
#define BANK_BYTES 16384
#define DATAGRAM_BYTES 16

/* perror adds the text for errno to the given name, and the process then exits with status 1, so a
   failed socket call ends the run before any figure is printed. */
static void fail(const char* what) {
    perror(what);
    exit(1);
}

/* Monotonic time in whole milliseconds, unaffected by changes to the wall clock: 3 s and
   250,000,000 ns give 3250. */
static long long milliseconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

static struct sockaddr_in loopback(int port) {
    struct sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

/* getsockname reports the port actually chosen when the socket was bound to port 0, which the
   connecting or sending side then targets. */
static int boundPort(int socket) {
    struct sockaddr_in address;
    socklen_t length = sizeof address;
    if (getsockname(socket, (struct sockaddr*)&address, &length) != 0) fail("getsockname");
    return ntohs(address.sin_port);
}

/* Loops because send can accept only part of the buffer; MSG_NOSIGNAL makes a send on a closed
   connection fail with an error rather than raise SIGPIPE. */
static void sendAll(int socket, const char* bytes, int count) {
    while (count > 0) {
        const ssize_t sent = send(socket, bytes, count, MSG_NOSIGNAL);
        if (sent <= 0) fail("send");
        bytes += sent;
        count -= sent;
    }
}

/* A return of 0 means the peer closed before count bytes arrived, and it ends the run like an
   error. */
static void receiveAll(int socket, char* bytes, int count) {
    while (count > 0) {
        const ssize_t got = recv(socket, bytes, count, 0);
        if (got <= 0) fail("recv");
        bytes += got;
        count -= got;
    }
}

static long long tcpMilliseconds(int megabytes) {
    static char bank[BANK_BYTES];
    /* For example, 100 megabytes give 6400 blocks of 16 KB. */
    const int blocks = megabytes * (1048576 / BANK_BYTES);
    struct sockaddr_in address = loopback(0);
    int listener, client, accepted, block;
    long long start, elapsed;

    listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0 || bind(listener, (struct sockaddr*)&address, sizeof address) != 0 ||
        listen(listener, 5) != 0)
        fail("listener");
    address = loopback(boundPort(listener));
    client = socket(AF_INET, SOCK_STREAM, 0);
    if (client < 0 || connect(client, (struct sockaddr*)&address, sizeof address) != 0)
        fail("connect");
    /* connect has already returned because the kernel finishes the handshake into the listener's
       backlog, which lets this one thread accept afterwards. */
    accepted = accept(listener, NULL, NULL);
    if (accepted < 0) fail("accept");

    start = milliseconds();
    for (block = 0; block < blocks; ++block) {
        sendAll(client, bank, BANK_BYTES);
        receiveAll(accepted, bank, BANK_BYTES);
    }
    elapsed = milliseconds() - start;

    close(client);
    close(accepted);
    close(listener);
    return elapsed;
}

static long long udpMilliseconds(int datagrams) {
    char datagram[DATAGRAM_BYTES] = {0};
    struct sockaddr_in address = loopback(0);
    struct sockaddr_in sender;
    socklen_t senderLength;
    int a, b, i;
    long long start, elapsed;

    a = socket(AF_INET, SOCK_DGRAM, 0);
    b = socket(AF_INET, SOCK_DGRAM, 0);
    if (a < 0 || b < 0 || bind(a, (struct sockaddr*)&address, sizeof address) != 0 ||
        bind(b, (struct sockaddr*)&address, sizeof address) != 0)
        fail("datagram sockets");
    address = loopback(boundPort(b));

    start = milliseconds();
    for (i = 0; i < datagrams; ++i) {
        /* The index goes into the leading bytes so that the comparison after receiving can confirm
           the datagram is the one just sent. */
        memcpy(datagram, &i, sizeof i);
        if (sendto(a, datagram, DATAGRAM_BYTES, MSG_NOSIGNAL, (struct sockaddr*)&address,
                   sizeof address) != DATAGRAM_BYTES)
            fail("sendto");
        /* recvfrom replaces the length with the size of the sender's address, so it is reset
           before each call. */
        senderLength = sizeof sender;
        if (recvfrom(b, datagram, DATAGRAM_BYTES, 0, (struct sockaddr*)&sender, &senderLength) !=
            DATAGRAM_BYTES)
            fail("recvfrom");
        if (memcmp(datagram, &i, sizeof i) != 0) fail("datagrams out of order");
    }
    elapsed = milliseconds() - start;

    close(a);
    close(b);
    return elapsed;
}

int main(int argc, char** argv) {
    /* Prints the usage and returns 2 unless exactly two arguments are given; atoi turns a
       non-numeric argument into 0, which leaves that part with no iterations to time. */
    if (argc != 3) {
        fprintf(stderr, "usage: %s <megabytes> <datagrams>\n", argv[0]);
        return 2;
    }
    const long long tcp = tcpMilliseconds(atoi(argv[1]));
    const long long udp = udpMilliseconds(atoi(argv[2]));
    printf("tcp_ms %lld\nudp_ms %lld\n", tcp, udp);
    return 0;
}
