#include "platform/sessions/enet_endpoint.h"
#include "raw_peer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <vector>

namespace {

// Datagrams longer than ENet reads (4096 bytes) are dropped before they reach the
// endpoint's socket, so that no number of them takes the room that the peers' datagrams
// need in its queue. Far more of them are sent than the queue holds, before one that
// ENet can read; only the readable ones arrive, in order.
TEST(EnetEndpoint, DatagramsTooLongForEnetNeverReachIt) {
    ENetHost* endpoint = openEndpoint(0, 1);
    ASSERT_NE(endpoint, nullptr);
    const timeval patience{30, 0};
    setsockopt(endpoint->socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    for (int i = 0; i < 200; ++i)
        for (size_t size : {4097, 6000, 65000})
            sendDatagram(INADDR_LOOPBACK, endpoint->address.port, std::vector<uint8_t>(size, 1));
    for (size_t size : {4096, 10})
        ASSERT_TRUE(
            sendDatagram(INADDR_LOOPBACK, endpoint->address.port, std::vector<uint8_t>(size, 2)));

    std::vector<uint8_t> buffer(70000);
    for (ssize_t expected : {4096, 10}) {
        const ssize_t got = recv(endpoint->socket, buffer.data(), buffer.size(), 0);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(buffer[0], 2);
    }
    enet_host_destroy(endpoint);
}

} // namespace
