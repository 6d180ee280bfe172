#pragma once

#include <string>
#include <sys/types.h>

// POSIX ACLs written as the kernel keeps them (the system.posix_acl_access and
// system.posix_acl_default attributes), so that the tests need no ACL tools.

// Permissions of an ACL entry.
inline constexpr unsigned kRead = 4;
inline constexpr unsigned kWrite = 2;

// Gives the user the permissions besides those of the file's mode, with the mask that a tool
// adding such an entry computes (the group's permissions and the user's together), which the
// mode's group bits then show. False where the file system refuses it.
bool grantUserAccess(const std::string& path, uid_t user, unsigned permissions);
// The same as the folder's default ACL, which every new file in it takes (less the mode it is
// made with).
bool grantUserAccessToNewFiles(const std::string& folder, uid_t user, unsigned permissions);

// The file's access ACL as kept, empty when it has none.
std::string accessAcl(const std::string& path);

// The attribute's value, "<none>" when the file has none by that name.
std::string attribute(const std::string& path, const std::string& name);
bool setAttribute(const std::string& path, const std::string& name, const std::string& value);
