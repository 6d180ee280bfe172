#include "platform/sessions/enet_endpoint.h"
#include "platform/sessions/listed_addresses.h"
#include "platform/sessions/peer_session.h"
#include "platform/sessions/session.h"
#include "platform/sessions/session_sightings.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// A host that does not answer within this is taken as absent. Meanwhile ENet asks again
// and again: over a slow link that loses datagrams, and where the host drops requests from
// an address that has as many connections under way as it may have, until a place is free.
// A machine that answers that nothing listens at the port ends the wait at once, unless a
// game was there moments before (session_sightings.h).
constexpr auto enumerationDeadline = std::chrono::seconds(15);
// A host that has answered the connection is there: its reply is waited for this long from
// then, as long as a join's answers may take, rather than what is left of the first wait.
// Over a slow link that loses datagrams the request, the reply or their acknowledgements
// may each go several times, seconds apart.
constexpr auto replyDeadline = std::chrono::seconds(30);
constexpr auto queryTimeoutMs =
    static_cast<enet_uint32>(std::chrono::milliseconds(enumerationDeadline).count());
constexpr enet_uint32 waitStepMs = 10;
// A member that answers in place of its host names where the host is; one enumeration
// follows that a few times at most (a host that moved again meanwhile is followed too).
constexpr int maxHostMoves = 4;

// Asks the host at one address for its session: a short connection that carries one
// EnumRequest and its EnumReply. Where a member of the session answers (HostAddress) in
// place of a host that has moved, the host is asked where the member says it is, and
// joined there. A connection that closes before the answer came (a host that had no place
// for it at its address, or that was leaving) is made again until the time is up.
class EnetSessionFinder final : public SessionFinder {
public:
    EnetSessionFinder(ENetHost* endpoint, const ENetAddress& asked)
        : endpoint_(endpoint), asked_(asked), target_(asked), answeredBy_(asked) {}
    ~EnetSessionFinder() override {
        endQuery();
        enet_host_destroy(endpoint_);
    }

    bool refresh(std::vector<SessionDescription>& found) override {
        if (!pump(0)) return false;
        if (!enumerating() && !startEnumeration()) return false;
        found = latest_;
        return true;
    }

    bool enumerate(std::vector<SessionDescription>& found) override {
        endQuery();
        if (!startEnumeration()) return false;
        while (enumerating())
            if (!pump(waitStepMs)) return false;
        found = latest_;
        return true;
    }

    std::unique_ptr<Session> join(const SessionInstance& instance) override {
        SessionDescription description;
        description.instance = instance;
        for (const SessionDescription& known : latest_)
            if (known.instance == instance) description = known;
        endQuery();
        return joinPeerSession(answeredBy_, description);
    }

    std::unique_ptr<Session> create(const std::string& name) override {
        return createSession(name);
    }

private:
    bool enumerating() const { return query_ || askingAgain_; }

    bool startEnumeration() {
        target_ = asked_;
        hostMoves_ = 0;
        deadline_ = Clock::now() + enumerationDeadline;
        answered_ = false;
        return startQuery();
    }

    bool startQuery() {
        askingAgain_ = false;
        query_ = enet_host_connect(endpoint_, &target_, channelCount, 0);
        if (!query_) return false;
        setTimeouts(query_, queryTimeoutMs, queryTimeoutMs);
        return true;
    }

    void endQuery() {
        if (query_) enet_peer_reset(query_);
        query_ = nullptr;
        askingAgain_ = false;
    }

    // Handles what arrived, waiting up to the milliseconds for the first event, and asks
    // again or gives up as the time says. A refusal fails the service call that meets it
    // and ends the query when nothing listens at the target; only a socket that fails
    // itself makes the pump fail.
    bool pump(enet_uint32 milliseconds) {
        ENetEvent event;
        int result;
        while ((result = enet_host_service(endpoint_, &event, milliseconds)) > 0) {
            milliseconds = 0;
            handle(event);
        }
        if (result < 0) {
            if (endpointSocketFailed(endpoint_)) return false;
            if (takeRefusal(endpoint_, target_) && query_ && !sessionSeenLately(target_))
                finish({});
        }
        const Clock::time_point now = Clock::now();
        if (!answered_ && query_ && query_->state == ENET_PEER_STATE_CONNECTED) {
            answered_ = true;
            deadline_ = now + replyDeadline;
        }
        if (enumerating() && now >= deadline_)
            finish({});
        else if (askingAgain_ && now >= askAgainAt_ && !startQuery())
            finish({});
        capResendIntervals(endpoint_);
        return true;
    }

    void handle(const ENetEvent& event) {
        if (event.peer != query_) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            return;
        }
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            SessionMessage request;
            request.kind = MessageKind::EnumRequest;
            if (!sendMessage(query_, request, true)) finish({});
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            SessionMessage reply;
            const bool valid = decodeMessage(event.packet->data, event.packet->dataLength, reply);
            enet_packet_destroy(event.packet);
            if (valid && reply.kind == MessageKind::EnumReply) finish({reply.description});
            if (valid && reply.kind == MessageKind::HostAddress) follow(reply.host);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: // closed before the answer: ask again shortly
            query_ = nullptr;
            askingAgain_ = true;
            askAgainAt_ = Clock::now() + askAgainPause;
            break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }

    void finish(std::vector<SessionDescription> found) {
        if (!found.empty()) noteSessionAt(target_);
        latest_ = std::move(found);
        answeredBy_ = target_;
        if (query_) enet_peer_disconnect_now(query_, 0);
        query_ = nullptr;
        askingAgain_ = false;
    }

    void follow(const PeerAddress& host) {
        if (hostMoves_ == maxHostMoves) {
            finish({});
            return;
        }
        ++hostMoves_;
        enet_peer_disconnect_now(query_, 0);
        query_ = nullptr;
        target_ = reachListed(host, target_); // a host on the member's machine: where it was asked
        if (!startQuery()) finish({});
    }

    ENetHost* endpoint_;
    ENetAddress asked_;      // where the finder was pointed
    ENetAddress target_;     // where it asks now
    ENetAddress answeredBy_; // the host whose answer latest_ holds
    int hostMoves_ = 0;
    ENetPeer* query_ = nullptr;
    Clock::time_point deadline_; // when the enumeration under way ends without an answer
    bool answered_ = false;      // a host has answered its connection
    bool askingAgain_ = false;   // its connection closed: another is made at askAgainAt_
    Clock::time_point askAgainAt_;
    std::vector<SessionDescription> latest_;
};

} // namespace

std::unique_ptr<SessionFinder> openSessionFinder(const std::string& address) {
    ENetAddress target{};
    if (!parseSessionAddress(address, target)) return nullptr;
    ENetHost* endpoint = openEndpoint(0, 1);
    if (!endpoint) return nullptr;
    reportRefusals(endpoint);
    return std::make_unique<EnetSessionFinder>(endpoint, target);
}

std::unique_ptr<Session> createSession(const std::string& name) {
    SessionDescription description;
    if (!randomInstance(description.instance)) return nullptr;
    description.name = carriedName(name);
    return hostPeerSession(description);
}
