#pragma once

#include <functional>
#include <string>

enum class FileState { Read, Missing, Unreadable };

// What reading a file found. Missing: nothing by that name, or a link that leads nowhere.
// Unreadable: something is there, but it is not a regular file or it cannot be read; a
// writer must leave it alone rather than take it for an empty file.
struct FileText {
    FileState state;
    std::string text; // the whole text when Read, empty otherwise
};

FileText readFileText(const std::string& path);

enum class FileWrite { Done, Failed, Locked };

// Replaces the file's text through a temporary file beside it and a rename, so that a reader
// (the renderer reads the settings file too) sees the old text or the new one, never a mix.
// The temporary file is flushed to disk before the rename, and takes the file's mode, owner,
// group, ACL and extended attributes (see carryAttributes); a new file is made with the
// permissions that the umask, or the folder's default ACL, gives. A path that is a symbolic
// link stays one: the file at the end of the links is written, in its own folder.
// Where the folder cannot take a new file (refused, or read-only), or the new file could not
// keep the owner and group (another user's file, a group's file saved by one of its members),
// or the ACL and attributes, or cannot be renamed over the file (a file mounted on its own, as
// a container is handed one), the text is written over the file's own bytes instead, which
// keeps everything about it; a reader may then see a mix.
// An existing file is written under its locks (see FileWriteLock), whichever way, taken once
// the replacement's text is on the disk: writers take turns, and one that finds either lock
// held by another process for about a second, or that stopWaiting (if given) stops waiting,
// writes nothing: Locked.
// A file that this process may not write (on a read-only mount too), or that has no write
// permission for anyone, is a write that fails: Failed, and the file stays as it was. So is
// a new text that does not fit on the disk.
FileWrite saveFileText(const std::string& path, const std::string& text,
                       const std::function<bool()>& stopWaiting = {});
