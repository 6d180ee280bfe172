#include "net/multiplay/session_back_end.h"

#include "net/multiplay/session_dialog.h"

#include <vector>

namespace {

std::unique_ptr<Session> hostNamedSession(const std::string& gameName) {
    return createSession(gameName);
}

// Only the first session of that name is tried; letter case counts. A session carries
// only the start of a long name, and so the name is compared as the host carries it.
std::unique_ptr<Session> joinNamedSession(const std::string& gameName, const std::string& address) {
    std::unique_ptr<SessionFinder> finder = openSessionFinder(address);
    std::vector<SessionDescription> found;
    if (!finder || !finder->enumerate(found)) return nullptr;
    for (const SessionDescription& description : found)
        if (description.name == carriedName(gameName)) return finder->join(description.instance);
    return nullptr;
}

int runWindowDialog(std::unique_ptr<Session>& session) {
    std::unique_ptr<SessionDialogWindow> window = openSessionDialogWindow();
    if (!window) return 0;
    SessionDialog dialog(*window, openSessionFinder);
    return dialog.run(session);
}

const SessionBackEnd realBackEnd = {hostNamedSession, joinNamedSession, runWindowDialog};
const SessionBackEnd* current = &realBackEnd;

} // namespace

const SessionBackEnd& sessionBackEnd() { return *current; }

void setSessionBackEnd(const SessionBackEnd* backEnd) {
    current = backEnd ? backEnd : &realBackEnd;
}
