#pragma once

#include <set>
#include <string>

class DirectoryListing;

// One open listing of a folder's names.
class gxDir {
public:
    // Takes the listing with the first name already read from it.
    gxDir(DirectoryListing* listing, const std::string& firstName);
    ~gxDir();

    gxDir(const gxDir&) = delete;
    gxDir& operator=(const gxDir&) = delete;

    // The next name, without a path; "" once every name has been given.
    std::string nextFile();

private:
    DirectoryListing* listing_; // null once the listing is finished
    std::string pending_;
};

// The file-system object of a run, which the file-system commands open for it. Every
// operation takes names as programs give them ("\" or "/", any letter case, see
// resolveFileName) and reports a refusal by its result.
class gxFileSystem {
public:
    gxFileSystem() = default;
    // Closes every listing still open.
    ~gxFileSystem();

    gxFileSystem(const gxFileSystem&) = delete;
    gxFileSystem& operator=(const gxFileSystem&) = delete;

    bool createDir(const std::string& dir);
    bool deleteDir(const std::string& dir);
    bool deleteFile(const std::string& file);
    // Replaces an existing destination.
    bool copyFile(const std::string& source, const std::string& destination);
    bool changeDir(const std::string& dir);
    // The current folder with a trailing "/"; "" when the system cannot tell it.
    std::string currentDir();
    // The low 32 bits of a file's size; 0 for a folder or a missing name. A name with
    // wildcards gives the size of the first matching entry.
    int fileSize(const std::string& name);
    // 0 missing, 1 file, 2 folder.
    int fileType(const std::string& name);

    // A listing of the folder, or null when it cannot be listed.
    gxDir* openDir(const std::string& path);
    // The listing when it is open, else null.
    gxDir* verifyDir(gxDir* dir);
    // Ignores a listing that is not open.
    void closeDir(gxDir* dir);

private:
    std::set<gxDir*> dirs_;
};
