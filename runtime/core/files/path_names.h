#pragma once

#include <string>

// Programs and model files name files the Windows way; both "\" and "/" separate
// folders. Full paths are made lexically from the current folder (the file need not
// exist) and use "/".

// Empty when the path is empty or the current folder cannot be read.
std::string fullPathName(const std::string& path);
// The full path up to and including its last separator; empty when the full path
// names a folder (it ends with a separator).
std::string folderOfPath(const std::string& path);
// The last component of the full path; empty when it names a folder.
std::string fileOfPath(const std::string& path);
// An empty text stays empty; a text that ends with a separator is unchanged.
std::string withTrailingBackslash(const std::string& text);
