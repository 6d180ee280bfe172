/*
 * Supplies a fixed list of session messages for tests to use. The one inline function builds them
 * in a vector through a local helper, add, which appends a message of the given kind and returns a
 * reference so the caller can fill in its fields.
 */
#pragma once

#include "platform/sessions/session_protocol.h"

#include <string>
#include <vector>

// One message of every kind, with fields that use every byte of their width.
inline std::vector<SessionMessage> sampleMessages() {
    std::vector<SessionMessage> messages;
    // The sixteen add calls below stay within this capacity, so the vector never reallocates.
    // Without that, references such as reply would dangle after a later add, and reply is still
    // read after one.
    messages.reserve(17); // add gives references into it
    auto add = [&](MessageKind kind) -> SessionMessage& {
        messages.emplace_back();
        messages.back().kind = kind;
        return messages.back();
    };
    add(MessageKind::EnumRequest);
    SessionMessage& reply = add(MessageKind::EnumReply);
    for (int i = 0; i < 16; ++i)
        reply.description.instance.bytes[i] = static_cast<uint8_t>(0xA0 + i);
    reply.description.name = "Ember Game";
    reply.description.maxPlayers = 0x01020304;
    reply.description.currentPlayers = 3;
    reply.description.user1 = 0xFFFFFFFF;
    reply.description.user2 = 0x80000000;
    SessionMessage& request = add(MessageKind::JoinRequest);
    // This copies reply's instance after a further add, which is only valid because the vector did
    // not reallocate.
    request.instance = reply.description.instance;
    SessionMessage& accept = add(MessageKind::JoinAccept);
    accept.peerId = 4;
    // This sets bytes 0x0F, 0x1F, up to 0xFF at i = 15, so the highest value still fits in
    // uint8_t.
    for (int i = 0; i < 16; ++i) accept.key.bytes[i] = static_cast<uint8_t>(0x10 * i + 0x0F);
    accept.hostPeerId = 1;
    accept.nextPeerId = 0x7FFF;
    accept.playerCount = 2;
    accept.peers = {{2, 0x7F000001, 40000, true}, {3, 0x7F000001, 65535, false}};
    add(MessageKind::JoinRefused);
    SessionMessage& joined = add(MessageKind::PeerJoined);
    joined.peerId = 5;
    joined.proof = 0x8877665544332211ull;
    SessionMessage& hello = add(MessageKind::Hello);
    hello.peerId = 5;
    hello.proof = 0x0102030405060708ull;
    SessionMessage& welcome = add(MessageKind::Welcome);
    welcome.peerId = 2;
    welcome.playerCount = 7;
    SessionMessage& created = add(MessageKind::PlayerCreated);
    created.playerId = 0x20001;
    created.name = "player \xE9";
    SessionMessage& destroyed = add(MessageKind::PlayerDestroyed);
    destroyed.playerId = 0x20001;
    SessionMessage& payload = add(MessageKind::Payload);
    payload.from = 0x20001;
    payload.to = 0;
    payload.data = {1, 0, 2, 0xFF, 0x80};
    add(MessageKind::Joined);
    // The reference returned by add lets a single field be set on the same line.
    add(MessageKind::PeerAdmitted).peerId = 0x7FFF;
    add(MessageKind::PeerGone).peerId = 0xFFFFFFFF;
    add(MessageKind::LinkLost).peerId = 0x00010002;
    SessionMessage& host = add(MessageKind::HostAddress);
    host.host.ip = 0xC0A80102;
    host.host.port = 0xFFFE;
    return messages;
}
