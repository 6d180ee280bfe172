/*
 * Wraps a directory stream: open gives a listing only when opendir succeeds, each call to next
 * hands out one entry name, and the destructor closes the stream.
 */
#include "platform/files/directory_listing.h"

#include <dirent.h>

DirectoryListing* DirectoryListing::open(const std::string& hostPath) {
    DIR* dir = opendir(hostPath.c_str());
    return dir ? new DirectoryListing(dir) : nullptr;
}

DirectoryListing::~DirectoryListing() { closedir(static_cast<DIR*>(handle_)); }

bool DirectoryListing::next(std::string& name) {
    const dirent* entry = readdir(static_cast<DIR*>(handle_));
    if (!entry) return false;
    name = entry->d_name;
    return true;
}
