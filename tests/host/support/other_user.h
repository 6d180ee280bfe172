#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Files of other users and folders they cannot write, made as root for the tests that need
// them, and actions taken as those users.
inline constexpr uid_t kRootUser = 0;
inline constexpr uid_t kUser = 1000;
inline constexpr uid_t kOtherUser = 1001;
inline constexpr gid_t kSharedGroup = 60;

struct FileOwner {
    uid_t user;
    gid_t group;
};

// Gives the file or folder its owner and mode; false when either cannot be given.
bool makeOwned(const std::string& path, FileOwner owner, mode_t mode);

// Runs the action in a child process as the user, with the user's number as its group and
// the groups given besides (kRootUser: as this process is), and gives the child's exit code:
// 0 when the action gave true, 1 when false, 2 when the child could not become the user, -1
// when it did not exit.
int runAsUser(uid_t user, const std::vector<gid_t>& groups, const std::function<bool()>& action);

// While it lives, this process (every thread of it) acts as the user, with the user's number as
// its group, towards the files it opens and makes; then it is itself again. False from
// acting() when it cannot act as the user (only root can).
class ActingAs {
public:
    explicit ActingAs(uid_t user);
    ~ActingAs();
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;

    bool acting() const { return acting_; }

private:
    uid_t user_;
    gid_t group_;
    bool acting_;
};
