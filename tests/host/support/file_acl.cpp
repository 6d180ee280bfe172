/*
 * Builds POSIX ACLs byte by byte and sets or reads them as extended attributes. grant reads the
 * file's mode, adds one named-user entry and a mask, and packs the entries in the kernel's layout
 * before storing them. The two public grants differ only in the attribute name.
 */
#include "support/file_acl.h"

#include <cstdint>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace {

// The kernel's form: a 32-bit version, then entries of a 16-bit tag, 16-bit permissions and
// a 32-bit id, little-endian, ordered by tag and id.
constexpr std::uint32_t kVersion = 2;
constexpr std::uint16_t kUserObject = 0x01;
constexpr std::uint16_t kNamedUser = 0x02;
constexpr std::uint16_t kGroupObject = 0x04;
constexpr std::uint16_t kMask = 0x10;
constexpr std::uint16_t kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;

// Writes the low size bytes, least significant first: 0x0102 with size 2 gives 0x02, then 0x01.
void appendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

bool grant(const std::string& path, const char* attributeName, uid_t user, unsigned permissions) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    // The mode's three bit triplets become the owner, group and other entries, so the file's
    // existing access is kept; mode 0640 gives 6, 4 and 0.
    const unsigned owner = info.st_mode >> 6 & 7;
    const unsigned group = info.st_mode >> 3 & 7;
    const unsigned other = info.st_mode & 7;
    // The entries stay in ascending tag order, as the kernel requires. The mask is the group's and
    // the new user's permissions together, so 0640 with kRead|kWrite gives 4|6 = 6.
    const struct {
        std::uint16_t tag;
        unsigned permissions;
        std::uint32_t id;
    } entries[] = {{kUserObject, owner, kNoId},
                   {kNamedUser, permissions, user},
                   {kGroupObject, group, kNoId},
                   {kMask, group | permissions, kNoId},
                   {kOther, other, kNoId}};
    std::string acl;
    appendLittleEndian(acl, kVersion, 4);
    for (const auto& entry : entries) {
        appendLittleEndian(acl, entry.tag, 2);
        appendLittleEndian(acl, entry.permissions, 2);
        appendLittleEndian(acl, entry.id, 4);
    }
    return setAttribute(path, attributeName, acl);
}

} // namespace

bool grantUserAccess(const std::string& path, uid_t user, unsigned permissions) {
    return grant(path, "system.posix_acl_access", user, permissions);
}

bool grantUserAccessToNewFiles(const std::string& folder, uid_t user, unsigned permissions) {
    return grant(folder, "system.posix_acl_default", user, permissions);
}

std::string accessAcl(const std::string& path) {
    const std::string acl = attribute(path, "system.posix_acl_access");
    return acl == "<none>" ? std::string() : acl;
}

std::string attribute(const std::string& path, const std::string& name) {
    std::vector<char> value(65536);
    const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (size < 0) return "<none>";
    return std::string(value.data(), static_cast<std::size_t>(size));
}

bool setAttribute(const std::string& path, const std::string& name, const std::string& value) {
    return ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}
