#pragma once

#include <string>

// Gives the new file open on the descriptor the extended attributes of the file at the path,
// as far as this process sees them: the access ACL (system.posix_acl_access, which also
// brings the group bits of the mode back to those of the old file), user.*, trusted.* and
// security.* attributes, and any other. An access ACL that the new file has and the old one
// lacks (the folder's default ACL gives one to every new file) is taken away. False when an
// attribute cannot be read or given, or such an ACL cannot be taken away: the new file must
// not replace the old one then. Attributes that this process may not see (trusted.* for a
// process without the privilege) cannot be carried over; that cannot be told either.
bool carryAttributes(const std::string& from, int to);
