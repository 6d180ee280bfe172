#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/listed_addresses.h"
#include "platform/sessions/peer_session_class.h"

namespace {

// How often a new host tries to take this machine's session port again: while the host
// that had it may still be leaving (it closes the port once its leaving is over, within
// leaveDeadline), at once after it frees the port; later, each second (the port may be
// another program's).
constexpr auto leavingPortRetry = std::chrono::milliseconds(50);
constexpr auto sessionPortRetry = std::chrono::seconds(1);
// A member tries once, after that: on the machine of a new host the port is the new
// host's, and a member that kept trying could take it from a program there that has just
// stopped its game to host another.
constexpr auto memberPortDelay = std::chrono::seconds(5);

} // namespace

std::vector<ENetHost*> PeerSession::endpoints() const {
    if (!portEndpoint_) return {endpoint_};
    return {endpoint_, portEndpoint_};
}

void PeerSession::flush() {
    for (ENetHost* endpoint : endpoints()) enet_host_flush(endpoint);
}

// Players join a game at its host's address, at the session port. Once the host that
// created the game has gone, the peers take this machine's session port where it is free:
// on the new host's own machine the new host answers there, and on the machine of the host
// that went, a member tells finders where the host is now.
void PeerSession::wantSessionPort() {
    if (portEndpoint_) return;
    wantsSessionPort_ = true;
    portWantedSince_ = Clock::now();
    nextPortTry_ = portWantedSince_ + (hosting_ ? Clock::duration::zero() : memberPortDelay);
}

void PeerSession::takeSessionPort(Clock::time_point now) {
    if (!wantsSessionPort_ || portEndpoint_ || leaving_ || now < nextPortTry_) return;
    const bool maybeLeaving = now - portWantedSince_ < leaveDeadline + sessionPortRetry;
    nextPortTry_ = now + (maybeLeaving ? leavingPortRetry : sessionPortRetry);
    wantsSessionPort_ = hosting_;
    portEndpoint_ = openEndpoint(static_cast<uint16_t>(sessionPort()), endpointConnections);
    if (portEndpoint_) portShare_ = std::make_unique<AddressShare>(portEndpoint_);
}

// The session port's socket failed: its links close with it, and the port is taken again
// later where it can be.
void PeerSession::closeSessionPort() {
    std::vector<std::pair<ENetPeer*, uint32_t>> closing;
    for (const auto& entry : links_)
        if (entry.first->host == portEndpoint_) closing.push_back(entry);
    for (const auto& link : closing) {
        forgetLink(link.first);
        if (link.second != 0) linkClosed(link.second, LinkEnd::Failed);
    }
    for (auto stranger = strangers_.begin(); stranger != strangers_.end();)
        stranger = stranger->first->host == portEndpoint_ ? strangers_.erase(stranger)
                                                          : std::next(stranger);
    enet_host_destroy(portEndpoint_);
    portEndpoint_ = nullptr;
    portShare_.reset();
}

// A finder that has asked keeps its place until its answer has arrived, and no longer:
// the connection closes then. The host describes the session; a member names where the
// host is, as it reaches it (a host on this machine at the loopback address, which the
// finder asks where it asked this member).
void PeerSession::answerEnumeration(ENetPeer* link) {
    SessionMessage answer;
    if (hosting_) {
        answer.kind = MessageKind::EnumReply;
        answer.description = description_;
        answer.description.currentPlayers = static_cast<uint32_t>(players_.size());
    } else {
        const auto host = peers_.find(hostId_);
        if (joinState_ != JoinState::Joined || host == peers_.end() || !host->second.link) return;
        answer.kind = MessageKind::HostAddress;
        answer.host = PeerListing().listed(host->second.link->address);
    }
    sendMessage(link, answer, true);
    noteSpoken(link);
    enet_peer_disconnect_later(link, 0);
}
