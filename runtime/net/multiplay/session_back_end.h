#pragma once

#include "platform/sessions/session.h"

#include <memory>
#include <string>

// The three ways into a multiplayer session that the start commands use. Tests stand in
// for them with a session of their own.
struct SessionBackEnd {
    // A new session named so, on this machine at the session port; null on failure.
    std::unique_ptr<Session> (*hostSession)(const std::string& gameName);
    // Joins the first session at the address whose name is exactly the game's name.
    std::unique_ptr<Session> (*joinSession)(const std::string& gameName,
                                            const std::string& address);
    // The session dialog: 1 when the user joined a game, 2 when one was created (the
    // session then holds it), 0 otherwise.
    int (*runDialog)(std::unique_ptr<Session>& session);
};

const SessionBackEnd& sessionBackEnd();
// Null restores the real back end.
void setSessionBackEnd(const SessionBackEnd* backEnd);
