/*
 * Builds full paths without looking at the disk. A relative path is preceded by the current
 * folder's parts. Both are split on either separator, "." and ".." are folded in order, and the
 * parts are joined with "/". folderOfPath and fileOfPath cut that full path at its last "/", so
 * both rely on fullPathName keeping a trailing separator whenever the input had one.
 */
#include "core/files/path_names.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Empty parts are dropped, so "a//b/" gives just a and b.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (!isSeparator(c)) {
            part += c;
            continue;
        }
        if (!part.empty()) parts.push_back(part);
        part.clear();
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// Resolves "." and ".." without looking at the disk; ".." stops at the root.
void addComponent(std::vector<std::string>& resolved, const std::string& part) {
    if (part == ".") return;
    if (part == "..") {
        if (!resolved.empty()) resolved.pop_back();
        return;
    }
    resolved.push_back(part);
}

} // namespace

std::string fullPathName(const std::string& path) {
    if (path.empty()) return "";
    std::vector<std::string> resolved;
    // A path that starts with a separator counts from the root; otherwise the current folder's
    // parts come first so that ".." can climb out of it: current /home/u and "../x" give /home/x.
    if (!isSeparator(path[0])) {
        std::error_code error;
        const std::string current = std::filesystem::current_path(error).string();
        if (error) return "";
        for (const std::string& part : components(current)) addComponent(resolved, part);
    }
    for (const std::string& part : components(path)) addComponent(resolved, part);

    std::string full;
    for (const std::string& part : resolved) full += "/" + part;
    // An empty result is the root, so "/.." gives "/"; an input ending in a separator keeps one,
    // so "/a/" gives "/a/".
    if (full.empty() || isSeparator(path.back())) full += "/";
    return full;
}

std::string folderOfPath(const std::string& path) {
    const std::string full = fullPathName(path);
    if (full.empty() || isSeparator(full.back())) return "";
    // The full path always begins with "/", so the search succeeds: "/a/b" gives "/a/".
    return full.substr(0, full.find_last_of('/') + 1);
}

std::string fileOfPath(const std::string& path) {
    const std::string full = fullPathName(path);
    if (full.empty() || isSeparator(full.back())) return "";
    return full.substr(full.find_last_of('/') + 1);
}

std::string withTrailingBackslash(const std::string& text) {
    if (text.empty() || isSeparator(text.back())) return text;
    return text + "\\";
}
