#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/listed_addresses.h"
#include "platform/sessions/peer_session_class.h"

#include <algorithm>

void PeerSession::fromUnknownLink(ENetPeer* link, const SessionMessage& message) {
    switch (message.kind) {
    case MessageKind::EnumRequest: answerEnumeration(link); break;
    case MessageKind::JoinRequest:
        if (hosting_) answerJoin(link, message);
        break;
    case MessageKind::Hello: {
        const auto expected = announced_.find(message.peerId);
        if (expected != announced_.end() && expected->second.proof == message.proof) {
            const bool admitted = expected->second.admitted;
            announced_.erase(expected);
            identify(link, message.peerId, admitted);
            welcome(link);
        } else if (expected == announced_.end()) {
            // It says who it is; the host's word of it has not come yet.
            earlyHellos_[link] = message;
            noteSpoken(link);
        }
        break;
    }
    case MessageKind::JoinAccept:
        if (link == hostLink_ && joinState_ == JoinState::Joining) accepted(message);
        break;
    case MessageKind::JoinRefused:
        if (link == hostLink_ && joinState_ == JoinState::Joining) joinState_ = JoinState::Failed;
        break;
    default: break;
    }
}

// The host speaks for the session: who is joining, who is in, and who is gone.
void PeerSession::fromHost(const SessionMessage& message) {
    const uint32_t peerId = message.peerId;
    if (peerId == 0) return;
    switch (message.kind) {
    case MessageKind::PeerJoined:
        if (peerId != selfId_ && !peers_.count(peerId)) announced(message);
        break;
    case MessageKind::PeerAdmitted:
        if (peerId == selfId_) {
            if (joinState_ == JoinState::Joining && toldJoined_) {
                joinState_ = JoinState::Joined;
                hostLink_ = nullptr;
            }
        } else if (peers_.count(peerId)) {
            if (!peers_[peerId].admitted) letIn(peerId);
            // It left before this word came: what it said counts, and then it goes.
            if (peers_.count(peerId) && peers_[peerId].left) peerGone(peerId);
        } else if (announced_.count(peerId)) {
            announced_[peerId].admitted = true;
        }
        break;
    case MessageKind::PeerGone:
        announced_.erase(peerId);
        if (!peers_.count(peerId) || peerId == selfId_) break;
        // A member that the session has given up is none that a joiner must be welcomed by.
        if (awaited_.erase(peerId)) checkJoined();
        // Nothing of a joiner that was not let in has been shown, and a peer whose link is
        // closed sends nothing more: either goes at once. A peer that was in may still be
        // sending its last messages: its link closes on its own when it has left, and at
        // the latest a few seconds later.
        if (!peers_[peerId].admitted || !peers_[peerId].link)
            losePeer(peerId);
        else
            disowned_.emplace(peerId, Clock::now());
        break;
    default: break;
    }
}

// A peer that says more than that before this one hears of its admission fails its link
// (see closeOverfullLink).
void PeerSession::hold(uint32_t peerId, const SessionMessage& message) {
    Peer& peer = peers_[peerId];
    const size_t bytes = messageHeaderSize + message.name.size() + message.data.size();
    if (peer.heldBytes + bytes <= heldBytesLimit) {
        peer.heldBytes += bytes;
        peer.held.push_back(message);
        return;
    }
    closeOverfullLink(peerId);
}

// The joiner's key goes to the joiner alone; every other peer learns only the proof that
// the joiner is to show it, which no other peer can work out. The joiner's id is its own
// only once it is let in: a join that ends before gives it back. The peers on this machine
// are listed at the loopback address, which the joiner reaches where it reached this one
// (listed_addresses.h).
void PeerSession::answerJoin(ENetPeer* link, const SessionMessage& request) {
    SessionMessage answer;
    uint32_t peerId = 0;
    if (request.instance != description_.instance || peers_.size() + 1 >= maxSessionPeers ||
        !randomJoinKey(answer.key) || !takePeerId(peerId)) {
        answer.kind = MessageKind::JoinRefused;
        sendMessage(link, answer, true);
        return;
    }
    answer.kind = MessageKind::JoinAccept;
    answer.peerId = peerId;
    answer.hostPeerId = selfId_;
    answer.nextPeerId = nextPeerId_;
    const PeerListing listing;
    for (const auto& entry : peers_) {
        if (!entry.second.link) continue;
        PeerAddress listed = listing.listed(entry.second.link->address);
        listed.peerId = entry.first;
        listed.member = entry.second.admitted;
        answer.peers.push_back(listed);
        SessionMessage joined;
        joined.kind = MessageKind::PeerJoined;
        joined.peerId = peerId;
        joined.proof = joinProof(answer.key, peerId, entry.first);
        sendMessage(entry.second.link, joined, true);
    }

    identify(link, peerId, false);
    joins_[peerId] = Join{Clock::now()};
    sendWithOwnPlayers(link, answer);
}

// Ids given back come first; otherwise the next never given. A joiner ranks after every
// peer that was in the session before it (a link between two members that fails costs
// the younger its place, and the oldest hosts next), and ids tell the rank: an id given
// back goes again only where it is above every peer's id in the session.
bool PeerSession::takePeerId(uint32_t& peerId) {
    const uint32_t highest = peers_.empty() ? selfId_ : std::max(selfId_, peers_.rbegin()->first);
    const auto returned = returnedPeerIds_.upper_bound(highest);
    if (returned != returnedPeerIds_.end()) {
        peerId = *returned;
        returnedPeerIds_.erase(returned);
        return true;
    }
    if (nextPeerId_ >= limits_.peerIdLimit) return false;
    peerId = nextPeerId_++;
    return true;
}

// The joiner's address may complete another join now, or it waits, at most until the
// join's deadline. A joiner that has stopped answering waits too: let in, it would be
// listed to later joiners as a member to be welcomed by until its link timed out.
void PeerSession::admitWhenAllowed(uint32_t peerId, Clock::time_point now) {
    const Peer& peer = peers_[peerId];
    if (peer.link && answering(peer.link) && allowance_.take(peer.link->address.host, now))
        admit(peerId);
}

// The joiner has been welcomed by every member: every other peer is told before the
// joiner, which starts only then, so that they know it is in before anything it sends.
void PeerSession::admit(uint32_t peerId) {
    joins_.erase(peerId);
    SessionMessage admitted;
    admitted.kind = MessageKind::PeerAdmitted;
    admitted.peerId = peerId;
    for (const auto& entry : peers_)
        if (entry.first != peerId && entry.second.link)
            sendMessage(entry.second.link, admitted, true);
    sendMessage(peers_[peerId].link, admitted, true);
    letIn(peerId);
}

// What the peer said while it waited counts now, in the order it came.
void PeerSession::letIn(uint32_t peerId) {
    Peer& peer = peers_[peerId];
    if (peer.closedByUs) {
        leaveSession();
        return;
    }
    peer.admitted = true;
    if (peer.link) vouchFor(peer.link);
    const std::vector<SessionMessage> held = std::move(peer.held);
    peer.held.clear();
    peer.heldBytes = 0;
    for (const SessionMessage& message : held) fromPeer(peerId, message);
}

void PeerSession::announced(const SessionMessage& joined) {
    nextPeerId_ = std::max(nextPeerId_, joined.peerId + 1);
    const auto early = std::find_if(earlyHellos_.begin(), earlyHellos_.end(), [&](const auto& e) {
        return e.second.peerId == joined.peerId && e.second.proof == joined.proof;
    });
    if (early == earlyHellos_.end()) {
        announced_[joined.peerId] = Announcement{joined.proof, false, Clock::now()};
        return;
    }
    ENetPeer* link = early->first;
    earlyHellos_.erase(early);
    identify(link, joined.peerId, false);
    welcome(link);
}

// Peers still joining are linked to as well, but not waited for: a joiner that never gets
// in cannot hold up another's join.
void PeerSession::accepted(const SessionMessage& accept) {
    selfId_ = accept.peerId;
    selfKey_ = accept.key;
    hostId_ = accept.hostPeerId;
    // The joiner may host one day: it must never give an id that the session gave before,
    // also to peers that left before it came.
    nextPeerId_ = std::max({selfId_ + 1, hostId_ + 1, accept.nextPeerId});
    if (selfId_ == 0 || hostId_ == 0 || selfId_ == hostId_) {
        joinState_ = JoinState::Failed;
        return;
    }
    identify(hostLink_, hostId_, true);
    Peer& host = peers_[hostId_];
    host.welcomed = true;
    host.playersExpected = accept.playerCount;
    awaited_.insert(hostId_);
    for (const PeerAddress& listed : accept.peers) {
        if (listed.peerId == 0 || listed.peerId == selfId_ || peers_.count(listed.peerId)) continue;
        nextPeerId_ = std::max(nextPeerId_, listed.peerId + 1);
        const ENetAddress address = reachListed(listed, hostAddress_);
        ENetPeer* link = enet_host_connect(endpoint_, &address, channelCount, 0);
        if (!link) {
            joinState_ = JoinState::Failed;
            return;
        }
        timeLink(link, listed.peerId);
        links_[link] = listed.peerId;
        vouchFor(link); // made by this peer
        Peer& peer = peers_[listed.peerId];
        peer.link = link;
        peer.admitted = listed.member;
        if (listed.member) awaited_.insert(listed.peerId);
    }
    checkJoined();
}

// A peer recognised on a link: by the host's answer, a joiner by the host, a joiner by a
// member that it greeted. Either knows the other from then.
void PeerSession::identify(ENetPeer* link, uint32_t peerId, bool admitted) {
    links_[link] = peerId;
    strangers_.erase(link);
    Peer& peer = peers_[peerId];
    peer.link = link;
    peer.admitted = admitted;
    peer.knowsUs = true;
    if (admitted)
        vouchFor(link);
    else
        noteSpoken(link);
}

// Tells a peer that has just been identified who we are and which players we have; it
// learns of our later players through the same ordered channel.
void PeerSession::welcome(ENetPeer* link) {
    SessionMessage message;
    message.kind = MessageKind::Welcome;
    message.peerId = selfId_;
    sendWithOwnPlayers(link, message);
}

// A peer that we greeted has recognised us. What we said of our players and to them while
// it had not goes now, in order: a peer that was still joining when we got in may welcome
// us only after we made players.
void PeerSession::welcomed(uint32_t peerId, const SessionMessage& welcome) {
    Peer& peer = peers_[peerId];
    peer.welcomed = true;
    peer.playersExpected = welcome.playerCount;
    if (!peer.knowsUs && peer.link) {
        peer.knowsUs = true;
        for (const SessionMessage& message : peer.unsent) sendMessage(peer.link, message, true);
    }
    peer.unsent.clear();
    peer.unsentBytes = 0;
    checkJoined();
}

// Sends the opening message with the count of our own players, then each of them: the
// peer knows how many to wait for, and the ordered channel keeps them behind it.
void PeerSession::sendWithOwnPlayers(ENetPeer* link, SessionMessage& opening) {
    opening.playerCount = 0;
    for (const Player& player : players_) opening.playerCount += player.owner == selfId_;
    sendMessage(link, opening, true);
    for (const Player& player : players_) {
        if (player.owner != selfId_) continue;
        SessionMessage created;
        created.kind = MessageKind::PlayerCreated;
        created.playerId = player.id;
        created.name = player.name;
        sendMessage(link, created, true);
    }
}

// Once the host and every member listed have welcomed us and named their players, the
// host is told; we have joined when it lets us in.
void PeerSession::checkJoined() {
    // Before the host's answer there is no host peer yet.
    if (joinState_ != JoinState::Joining || toldJoined_ || !peers_.count(hostId_)) return;
    for (uint32_t peerId : awaited_) {
        const Peer& peer = peers_[peerId];
        if (!peer.welcomed || peer.playersReceived < peer.playersExpected) return;
    }
    SessionMessage joined;
    joined.kind = MessageKind::Joined;
    toldJoined_ = sendMessage(peers_[hostId_].link, joined, true);
}
