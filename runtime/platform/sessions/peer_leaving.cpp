#include "platform/sessions/closed_links.h"
#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/peer_session_class.h"

#include <algorithm>

// ENet tells of a link that timed out as of one that the other end closed with the data
// 0: only the disconnection that the other end sent tells them apart.
void PeerSession::disconnected(ENetPeer* link, enet_uint32 data) {
    const bool closedByIt = takeClosedByOtherEnd(link) || data != 0;
    const auto found = links_.find(link);
    if (found == links_.end()) return;
    const uint32_t peerId = found->second;
    forgetLink(link);
    // Closed before the host answered the request: the host had no place for it at its
    // address or was leaving, or its word of that was lost and the link timed out.
    if (link == hostLink_ && joinState_ == JoinState::Joining) {
        if (peerId == 0) {
            askHostAgain();
            return;
        }
        joinState_ = JoinState::Failed;
    }
    if (peerId == 0) return;
    if (!closedByIt)
        linkClosed(peerId, LinkEnd::Failed);
    else if (data == leavingMark)
        linkClosed(peerId, LinkEnd::Left);
    else
        linkClosed(peerId, data == droppedMark ? LinkEnd::Dropped : LinkEnd::ClosedByIt);
}

// The host speaks for the session: where this peer hosts, where the link was to the host,
// and where the host has already said that the peer is gone, the peer goes now; so does a
// member that left, and a member that a joiner has to be welcomed by (the join fails).
// A host that closes the link saying that the session gave this peer up has it leave.
// Otherwise the peer stays until the host's word. A joiner that left before the host's
// word that it is in came may yet be let in: what it said counts then, and it goes right
// after. A link that failed is reported to the host, which gives up one of the two peers:
// no two members each go on without the other while the host shows both. A member that
// closed its link itself has left the mesh, or is at fault: nothing is reported, for no
// peer can have another dropped by closing their link (a joiner's is reported: it ends
// the join).
void PeerSession::linkClosed(uint32_t peerId, LinkEnd end) {
    const auto found = peers_.find(peerId);
    if (found == peers_.end()) return;
    Peer& peer = found->second;
    peer.link = nullptr;
    if (end == LinkEnd::Dropped && !hosting_) {
        if (peerId == hostId_) {
            leaveSession();
            return;
        }
        droppedBy_.insert(peerId);
    }
    const bool awaited = joinState_ == JoinState::Joining && awaited_.count(peerId);
    if (hosting_ || peerId == hostId_ || disowned_.count(peerId) || awaited ||
        (end == LinkEnd::Left && peer.admitted)) {
        peerGone(peerId);
        return;
    }
    if (end == LinkEnd::Left)
        peer.left = true;
    else if (end == LinkEnd::Failed || !peer.admitted)
        reportLost(peerId);
    else
        peer.closedLink = true;
}

void PeerSession::reportLost(uint32_t peerId) {
    const auto host = peers_.find(hostId_);
    if (host == peers_.end() || !host->second.link) return;
    SessionMessage lost;
    lost.kind = MessageKind::LinkLost;
    lost.peerId = peerId;
    sendMessage(host->second.link, lost, true);
}

// Two peers of the session cannot reach each other: one of them goes, for every peer to
// see. A joiner goes before a member (its join has not completed without the other), and
// of two joiners or two members the younger, the one with the higher id. Only a link that
// both ends report counts: a path that really broke fails the link at both, since the
// acknowledgements stop too (the end that sent nothing notices once the other has given
// the link up), while a peer alone cannot have one that it still reaches dropped. A
// member's word alone ends a join, as its not welcoming the joiner would. One that the
// host cannot reach either, the host gives up itself.
void PeerSession::settleLostLink(uint32_t reporter, uint32_t lost) {
    const auto one = peers_.find(reporter);
    const auto other = peers_.find(lost);
    if (one == peers_.end() || other == peers_.end() || lost == reporter) return;
    const bool reporterIn = one->second.admitted;
    const bool otherIn = other->second.admitted;
    if (reporterIn && !otherIn) {
        losePeer(lost);
        return;
    }
    if (!lostLinks_.erase({lost, reporter})) {
        lostLinks_.insert({reporter, lost});
        return;
    }
    if (reporterIn == otherIn)
        losePeer(std::max(reporter, lost));
    else
        losePeer(reporter);
}

// A member that the host let in and that has not greeted this peer while a link between
// members would have been made or given up never reached it: said to the host as a lost
// link, as the member says it of its own failed link. A host gives it up itself.
void PeerSession::reportUnmetMembers(Clock::time_point now) {
    std::vector<uint32_t> unmet;
    for (auto& entry : announced_) {
        Announcement& announcement = entry.second;
        if (!announcement.admitted || announcement.reported ||
            now - announcement.since < limits_.memberLinkTimeout)
            continue;
        announcement.reported = true;
        unmet.push_back(entry.first);
    }
    for (uint32_t peerId : unmet) {
        if (!hosting_) {
            reportLost(peerId);
            continue;
        }
        announced_.erase(peerId);
        peerGone(peerId);
    }
}

// Closes the link to the peer, telling it that the session has given it up, and lets it
// go.
void PeerSession::losePeer(uint32_t peerId) {
    const auto found = peers_.find(peerId);
    if (found == peers_.end()) return;
    if (found->second.link) dismissLink(found->second.link, found->second.admitted);
    peerGone(peerId);
}

// A peer left or vanished: its players go, and when it hosted, the peer left with the
// lowest id takes over. Only that peer is told. A host tells every other peer, so that none
// keeps a peer it does not have; a joiner that was not let in gives its id back. A joiner
// that loses a member it has to be welcomed by has not joined: it would never see that
// member's players nor reach them.
void PeerSession::peerGone(uint32_t peerId) {
    peers_.erase(peerId);
    disowned_.erase(peerId);
    for (auto report = lostLinks_.begin(); report != lostLinks_.end();)
        report = report->first == peerId || report->second == peerId ? lostLinks_.erase(report)
                                                                     : std::next(report);
    if (hosting_) {
        SessionMessage gone;
        gone.kind = MessageKind::PeerGone;
        gone.peerId = peerId;
        sendToPeers(gone, true);
        if (joins_.erase(peerId)) returnedPeerIds_.insert(peerId);
    }
    if (joinState_ == JoinState::Joining && awaited_.count(peerId)) joinState_ = JoinState::Failed;
    const bool joined = joinState_ == JoinState::Joined;
    for (auto player = players_.begin(); player != players_.end();) {
        if (player->owner != peerId) {
            ++player;
            continue;
        }
        if (joined) post(SessionEvent::PlayerDestroyed, player->id);
        player = players_.erase(player);
    }
    if (peerId == hostId_) hostGone();
    checkJoined();
}

// Joins that the old host let begin end with it: only it could have let them in; members
// that it announced and that have not greeted this peer yet may still do so. The session
// port that the old host may have held is to be taken (peer_session_port.cpp). The peer
// left with the lowest id hosts now, and links with it give up a silent peer as links
// with a host do. Links that failed while the old host had not yet decided are the new
// host's to decide: a new host that this peer cannot reach is gone as a host that
// vanished, and a new host gives up the peers that it cannot reach itself.
void PeerSession::hostGone() {
    for (auto announcement = announced_.begin(); announcement != announced_.end();) {
        announcement->second.reported = false;
        announcement = announcement->second.admitted ? std::next(announcement)
                                                     : announced_.erase(announcement);
    }
    std::vector<uint32_t> joining;
    for (const auto& entry : peers_)
        if (!entry.second.admitted) joining.push_back(entry.first);
    for (uint32_t peerId : joining) losePeer(peerId);
    hostId_ = selfId_;
    for (const auto& entry : peers_) hostId_ = std::min(hostId_, entry.first);
    if (droppedBy_.count(hostId_)) {
        leaveSession();
        return;
    }
    if (hostId_ != selfId_ && !peers_[hostId_].link) {
        peerGone(hostId_);
        return;
    }
    if (hostId_ == selfId_ && !hosting_) {
        hosting_ = true;
        if (joinState_ == JoinState::Joined) post(SessionEvent::BecameHost, 0);
    }
    wantSessionPort();
    for (const auto& entry : links_) timeLink(entry.first, entry.second);
    std::vector<uint32_t> unreachable;
    for (const auto& entry : peers_)
        if (!entry.second.link) unreachable.push_back(entry.first);
    for (uint32_t peerId : unreachable) {
        if (hosting_)
            losePeer(peerId);
        else if (!peers_[peerId].closedLink)
            reportLost(peerId);
    }
}

// This peer cannot go on in the session: the session gave it up, or it closed the link of
// a member. It leaves as a peer that stops does, so that every other peer sees its players
// go, and its program is told that the session is lost; nothing more comes.
void PeerSession::leaveSession() {
    if (leaving_) return; // its links are closing already, with what it sent last
    std::vector<ENetPeer*> links;
    for (const auto& entry : links_) links.push_back(entry.first);
    for (ENetPeer* link : links) {
        forgetLink(link);
        enet_peer_disconnect(link, leavingMark);
    }
    for (auto& entry : peers_) entry.second.link = nullptr;
    announced_.clear();
    disowned_.clear();
    lost_ = true;
    if (joinState_ == JoinState::Joining)
        joinState_ = JoinState::Failed;
    else
        post(SessionEvent::SessionLost, 0);
}
