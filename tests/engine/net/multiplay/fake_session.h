#pragma once

#include "net/multiplay/session_back_end.h"
#include "platform/sessions/session.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// A session that delivers what the test queues and records what it is asked to do.
class FakeSession final : public Session {
public:
    struct Sent {
        uint32_t from;
        uint32_t to;
        std::vector<uint8_t> bytes;
        bool reliable;
    };

    // Queues an application message with the session's sender and the payload bytes.
    void queueMessage(uint32_t sender, const std::vector<uint8_t>& bytes, uint32_t to = 0) {
        Incoming incoming;
        incoming.receipt.event = SessionEvent::Message;
        incoming.receipt.from = sender;
        incoming.receipt.to = to;
        incoming.data = bytes;
        incoming.receipt.size = bytes.size();
        incoming_.push_back(incoming);
    }
    // Queues an event; from names the player concerned.
    void queueEvent(SessionEvent event, uint32_t from = 0, const std::string& name = {}) {
        Incoming incoming;
        incoming.receipt.event = event;
        incoming.receipt.from = from;
        incoming.receipt.name = name;
        incoming_.push_back(incoming);
    }

    bool createPlayer(const std::string& name, uint32_t& id) override {
        if (failCreate) return false;
        id = nextId++;
        players.push_back({id, name});
        return true;
    }
    bool destroyPlayer(uint32_t id) override {
        destroyed.push_back(id);
        return true;
    }
    bool listPlayers(std::vector<SessionPlayer>& list) override {
        ++listCalls;
        list = players;
        return !failList;
    }
    bool send(uint32_t from, uint32_t to, const uint8_t* data, size_t size,
              bool reliable) override {
        sent.push_back({from, to, std::vector<uint8_t>(data, data + size), reliable});
        return !failSend;
    }
    ReceiveResult receive(SessionReceipt& receipt, uint8_t* buffer, size_t& size) override {
        if (incoming_.empty()) return ReceiveResult::NothingWaiting;
        const Incoming& next = incoming_.front();
        if (next.data.size() > size) {
            size = next.data.size();
            return ReceiveResult::BufferTooSmall;
        }
        receipt = next.receipt;
        size = next.data.size();
        std::copy(next.data.begin(), next.data.end(), buffer);
        incoming_.pop_front();
        return ReceiveResult::Received;
    }

    size_t waiting() const { return incoming_.size(); }

    // Every player of the session as listPlayers gives them.
    std::vector<SessionPlayer> players;
    std::vector<uint32_t> destroyed;
    std::vector<Sent> sent;
    uint32_t nextId = 0x10001;
    int listCalls = 0;
    bool failCreate = false;
    bool failList = false;
    bool failSend = false;

private:
    struct Incoming {
        SessionReceipt receipt;
        std::vector<uint8_t> data;
    };
    std::deque<Incoming> incoming_;
};

// A back end that hands out one prepared fake session: the start commands get it
// (the dialog with the prepared result), and the test keeps a pointer to look into it
// while the game runs.
class FakeBackEnd {
public:
    FakeBackEnd() {
        static const SessionBackEnd fake = {host, join, dialog};
        setSessionBackEnd(&fake);
        prepare();
    }
    ~FakeBackEnd() {
        setSessionBackEnd(nullptr);
        prepared().reset();
    }

    // A fresh session for the next start command; null makes the next start fail.
    FakeSession* prepare() {
        prepared() = std::make_unique<FakeSession>();
        return prepared().get();
    }
    void prepareFailure() { prepared().reset(); }

    static int& dialogResult() {
        static int result = 0;
        return result;
    }
    static std::string& lastGameName() {
        static std::string name;
        return name;
    }
    static std::string& lastAddress() {
        static std::string address;
        return address;
    }

private:
    static std::unique_ptr<FakeSession>& prepared() {
        static std::unique_ptr<FakeSession> session;
        return session;
    }
    static std::unique_ptr<Session> host(const std::string& name) {
        lastGameName() = name;
        return std::move(prepared());
    }
    static std::unique_ptr<Session> join(const std::string& name, const std::string& address) {
        lastGameName() = name;
        lastAddress() = address;
        return std::move(prepared());
    }
    static int dialog(std::unique_ptr<Session>& session) {
        if (dialogResult() == 1 || dialogResult() == 2) session = std::move(prepared());
        return dialogResult();
    }
};

// A payload as SendNetMsg writes it: from, to, type byte, then the bytes.
inline std::vector<uint8_t> netMsg(int from, int to, uint8_t type, const std::string& bytes) {
    std::vector<uint8_t> payload;
    for (int value : {from, to})
        for (int i = 0; i < 4; ++i)
            payload.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    payload.push_back(type);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    return payload;
}
