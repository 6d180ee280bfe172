#pragma once

#include "command_calls.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Helpers for tests in which this process is one engine of a game (the commands called
// as a program calls them, inside runAsProgram) and other engines run in processes of
// their own (engine_processes.h).

struct Msg {
    int type;
    int from;
    int to;
    std::string data;
};

constexpr int secondsToWait = 60;

// Receives until a message matches, keeping all it received in seen; false at the
// deadline.
inline bool awaitMessage(const std::function<bool(const Msg&)>& match, std::vector<Msg>& seen) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(secondsToWait);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!call<int>("RecvNetMsg")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        seen.push_back({call<int>("NetMsgType"), call<int>("NetMsgFrom"), call<int>("NetMsgTo"),
                        take(call<RuntimeString*>("NetMsgData"))});
        if (match(seen.back())) return true;
    }
    return false;
}

inline std::function<bool(const Msg&)> ofType(int type) {
    return [=](const Msg& m) { return m.type == type; };
}

// Joins "Ember Game" at the address once another process hosts it.
inline bool joinWhenHosted(const std::string& address = "127.0.0.1") {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(secondsToWait);
    while (std::chrono::steady_clock::now() < deadline) {
        if (call<int>("JoinNetGame", text("Ember Game"), text(address)) == 1) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

inline std::string playerName(int id) { return take(call<RuntimeString*>("NetPlayerName", id)); }
