#include "platform/sessions/session_sightings.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a host's leaving (4 seconds at most) and for a member on its machine to
// take the port after that (5 seconds after the host changed), within a finder's 15.
constexpr auto sightingLasts = std::chrono::seconds(10);

struct Sighting {
    ENetAddress address; // host ENET_HOST_ANY: this machine
    Clock::time_point when;
};

std::mutex sightingsMutex;
std::vector<Sighting> sightings;

void note(const ENetAddress& address) {
    std::lock_guard<std::mutex> lock(sightingsMutex);
    const Clock::time_point now = Clock::now();
    sightings.erase(std::remove_if(sightings.begin(), sightings.end(),
                                   [&](const Sighting& s) {
                                       return now - s.when >= sightingLasts ||
                                              (s.address.host == address.host &&
                                               s.address.port == address.port);
                                   }),
                    sightings.end());
    sightings.push_back({address, now});
}

// An address on the loopback network, or one that a socket here can be bound to.
bool isThisMachine(enet_uint32 host) {
    if ((ENET_NET_TO_HOST_32(host) >> 24) == 127) return true;
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = host;
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    close(probe);
    return bound;
}

} // namespace

void noteSessionAt(const ENetAddress& address) { note(address); }

void noteSessionPortClosed(enet_uint16 port) {
    ENetAddress here{};
    here.host = ENET_HOST_ANY;
    here.port = port;
    note(here);
}

bool sessionSeenLately(const ENetAddress& address) {
    bool here = false;
    {
        std::lock_guard<std::mutex> lock(sightingsMutex);
        const Clock::time_point now = Clock::now();
        for (const Sighting& sighting : sightings) {
            if (now - sighting.when >= sightingLasts || sighting.address.port != address.port)
                continue;
            if (sighting.address.host == address.host) return true;
            here |= sighting.address.host == ENET_HOST_ANY;
        }
    }
    return here && isThisMachine(address.host);
}
