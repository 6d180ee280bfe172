/*
 * Implements folder listings and name-based file operations over platform helpers, resolving each
 * name given to it with resolveFileName first. openDir reads the first name straight away, so an
 * unreadable or empty folder yields null, and each gxDir then hands out names one step behind its
 * listing. The file system keeps every listing it opened in dirs_, so verifyDir and closeDir act
 * only on those, and the destructor deletes the ones never closed.
 */
#include "core/files/gx_file_system.h"

#include "platform/files/directory_listing.h"
#include "platform/files/file_names.h"
#include "platform/files/file_operations.h"

#include <cstdint>

gxDir::gxDir(DirectoryListing* listing, const std::string& firstName)
    : listing_(listing), pending_(firstName) {}

gxDir::~gxDir() { delete listing_; }

// Returns the name read on the previous call and reads the next one ahead; when that read fails
// the listing is freed, so the last name is still returned and later calls give "".
std::string gxDir::nextFile() {
    if (!listing_) return "";
    std::string name = pending_;
    if (!listing_->next(pending_)) {
        delete listing_;
        listing_ = nullptr;
    }
    return name;
}

gxFileSystem::~gxFileSystem() {
    for (gxDir* dir : dirs_) delete dir;
}

bool gxFileSystem::createDir(const std::string& dir) { return makeFolder(resolveFileName(dir)); }
bool gxFileSystem::deleteDir(const std::string& dir) { return removeFolder(resolveFileName(dir)); }
bool gxFileSystem::deleteFile(const std::string& file) { return removeFile(resolveFileName(file)); }
bool gxFileSystem::changeDir(const std::string& dir) { return changeFolder(resolveFileName(dir)); }

bool gxFileSystem::copyFile(const std::string& source, const std::string& destination) {
    return copyRegularFile(resolveFileName(source), resolveFileName(destination));
}

std::string gxFileSystem::currentDir() {
    std::string folder = currentFolder();
    // Only a non-empty folder gets the separator, so a folder that cannot be read stays "".
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

int gxFileSystem::fileSize(const std::string& name) {
    std::string path = resolveFileName(name);
    // A wildcard name with no match leaves path empty, which gives -1 and so 0. A file of
    // 5,000,000,000 bytes keeps only its low 32 bits and reports 705,032,704.
    if (hasWildcards(path)) path = firstMatchingEntry(path);
    const int64_t size = path.empty() ? -1 : regularFileSize(path);
    return size < 0 ? 0 : static_cast<int>(static_cast<uint32_t>(size));
}

int gxFileSystem::fileType(const std::string& name) {
    switch (fileKind(resolveFileName(name))) {
    case FileKind::File: return 1;
    case FileKind::Folder: return 2;
    default: return 0;
    }
}

gxDir* gxFileSystem::openDir(const std::string& path) {
    // Listed as a folder whatever its last character, so "" is the root folder.
    std::string folder = path;
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
    DirectoryListing* listing = DirectoryListing::open(resolveFileName(folder));
    if (!listing) return nullptr;
    std::string first;
    // A listing that yields no first name is deleted rather than kept, so such a folder opens as
    // null just like one that cannot be listed.
    if (!listing->next(first)) {
        delete listing;
        return nullptr;
    }
    gxDir* dir = new gxDir(listing, first);
    dirs_.insert(dir);
    return dir;
}

gxDir* gxFileSystem::verifyDir(gxDir* dir) { return dirs_.count(dir) ? dir : nullptr; }

void gxFileSystem::closeDir(gxDir* dir) {
    // erase returns 0 for a pointer not in dirs_, so a listing that was never opened here, or was
    // already closed, is not deleted.
    if (dirs_.erase(dir)) delete dir;
}
