/*
 * Turns a program's file name into a host path. Backslashes become slashes. When that path does
 * not exist, it is rebuilt one component at a time, and each missing component is swapped for the
 * first entry of its parent folder that matches it without regard to case. Once a component
 * matches nothing, it and every later one are copied as written.
 */
#include "platform/files/file_names.h"

#include "platform/files/directory_listing.h"

#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace {

bool exists(const std::string& path) {
    struct stat info;
    // lstat does not follow a link, so a dangling symbolic link still counts as present and is
    // never swapped for a case-insensitive match.
    return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            // Empty parts from doubled or trailing slashes are dropped, so "a//b/" gives {"a",
            // "b"}.
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The entry of the folder whose name equals the component but for letter case.
bool findIgnoringCase(const std::string& folder, const std::string& component, std::string& found) {
    DirectoryListing* listing = DirectoryListing::open(folder.empty() ? "." : folder);
    if (!listing) return false;
    std::string entry;
    bool matched = false;
    while (!matched && listing->next(entry)) {
        if (strcasecmp(entry.c_str(), component.c_str()) == 0) {
            found = entry;
            matched = true;
        }
    }
    delete listing;
    return matched;
}

} // namespace

std::string resolveFileName(const std::string& name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || exists(path)) return path;

    const bool absolute = path[0] == '/';
    // The prefix always ends in a slash before a component is appended; a relative name starts
    // from "", which findIgnoringCase lists as ".".
    std::string resolved = absolute ? "/" : "";
    bool searching = true;
    for (const std::string& component : components(path)) {
        std::string taken = component;
        // "." and ".." are kept as written and never searched for.
        const bool special = component == "." || component == "..";
        if (searching && !special && !exists(resolved + component)) {
            std::string found;
            if (findIgnoringCase(resolved, component, found)) {
                taken = found;
            } else {
                searching = false; // nothing below a missing folder can exist
            }
        }
        resolved += taken;
        resolved += '/';
    }
    // Every component left a trailing slash; it is dropped unless the name ended in one or the
    // result is just "/". For example "/USR" becomes "/usr/" and then "/usr".
    if (path.back() != '/' && resolved.size() > 1) resolved.pop_back();
    return resolved;
}

bool hasWildcards(const std::string& name) {
    const size_t start = name.find_last_of("/\\");
    return name.find_first_of("*?", start == std::string::npos ? 0 : start + 1) !=
           std::string::npos;
}
