#pragma once

#include <string>

// The names of one folder's entries, in the order the system gives them, "." and ".."
// included.
class DirectoryListing {
public:
    // Null when the path is not a folder that can be listed.
    static DirectoryListing* open(const std::string& hostPath);
    ~DirectoryListing();

    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // False once every name has been given.
    bool next(std::string& name);

private:
    explicit DirectoryListing(void* handle) : handle_(handle) {}

    void* handle_;
};
