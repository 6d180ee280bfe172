/*
 * Changes file ownership and runs actions as other users. A forked child can drop to the user for
 * good, or this process can switch only its effective ids for a scope.
 */
#include "support/other_user.h"

#include <cstdlib>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool makeOwned(const std::string& path, FileOwner owner, mode_t mode) {
    return ::chown(path.c_str(), owner.user, owner.group) == 0 && ::chmod(path.c_str(), mode) == 0;
}

int runAsUser(uid_t user, const std::vector<gid_t>& groups, const std::function<bool()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The groups and the group id are set first, while the child is still root; once the user
        // id changes, it may no longer change them.
        if (user != kRootUser &&
            (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(user, user, user) != 0 ||
             ::setresuid(user, user, user) != 0))
            ::_exit(2);
        ::_exit(action() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The saved user stays as it was (root), so that the destructor can take it back.
ActingAs::ActingAs(uid_t user)
    : user_(::geteuid()), group_(::getegid()),
      acting_(::setresgid(-1, user, -1) == 0 && ::setresuid(-1, user, -1) == 0) {}

ActingAs::~ActingAs() {
    // The user id comes back first, because only root may set the effective group.
    if (::setresuid(-1, user_, -1) != 0 || ::setresgid(-1, group_, -1) != 0) std::abort();
}
