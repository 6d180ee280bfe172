#include "common/file_attributes.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <sys/xattr.h>
#include <vector>

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

// What a call of the listxattr or getxattr kind gives: asked for its size first, then for the
// bytes, again while they grow in between. None when the call fails, with its errno.
std::optional<std::string> sizedBytes(const std::function<ssize_t(char*, std::size_t)>& call) {
    for (;;) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const ssize_t got = call(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (errno != ERANGE) return std::nullopt;
    }
}

// Empty where the file system keeps no attributes.
std::optional<std::vector<std::string>> attributeNames(const std::string& path) {
    const auto list = sizedBytes(
        [&path](char* bytes, std::size_t size) { return ::listxattr(path.c_str(), bytes, size); });
    if (!list) return errno == ENOTSUP ? std::optional(std::vector<std::string>()) : std::nullopt;
    std::vector<std::string> names;
    for (std::size_t start = 0, nul = 0; (nul = list->find('\0', start)) != std::string::npos;
         start = nul + 1)
        names.push_back(list->substr(start, nul - start));
    return names;
}

std::optional<std::string> attributeOf(const std::string& path, const std::string& name) {
    return sizedBytes([&](char* bytes, std::size_t size) {
        return ::getxattr(path.c_str(), name.c_str(), bytes, size);
    });
}

std::optional<std::string> attributeOf(int fd, const std::string& name) {
    return sizedBytes(
        [&](char* bytes, std::size_t size) { return ::fgetxattr(fd, name.c_str(), bytes, size); });
}

// An attribute that the new file holds already (a security label that it was made with) is
// not given again: the process may lack the privilege to give it, yet it is carried over.
bool giveAttribute(int to, const std::string& name, const std::string& value) {
    return attributeOf(to, name) == value ||
           ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0;
}

} // namespace

bool carryAttributes(const std::string& from, int to) {
    const auto names = attributeNames(from);
    if (!names) return false;
    for (const std::string& name : *names) {
        const auto value = attributeOf(from, name);
        if (!value || !giveAttribute(to, name, *value)) return false;
    }
    if (std::find(names->begin(), names->end(), kAccessAcl) != names->end()) return true;
    return ::fremovexattr(to, kAccessAcl) == 0 || errno == ENODATA || errno == ENOTSUP;
}
