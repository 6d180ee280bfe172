#pragma once

#include <string>
#include <vector>

// A loaded shared library.
struct SharedLibrary;

// Programs name libraries as their authors' systems did ("name.dll"). The file names
// tried for such a name, in order: the name itself, then, for a name ending in ".dll"
// (any letter case), "lib" + base + ".so" and base + ".so" (the base being the file part
// without ".dll"; a folder in front stays in front).
std::vector<std::string> libraryFileNames(const std::string& name);

// Loads the library through the system's library search, trying each file name. An
// empty name names no library: null.
SharedLibrary* loadSharedLibrary(const std::string& name);
// Loads the library from a folder (the folder and file names resolved as program file
// names are), trying each file name.
SharedLibrary* loadSharedLibraryFrom(const std::string& folder, const std::string& name);

// The address of an exported function, or null.
const void* libraryFunction(SharedLibrary* library, const std::string& name);

void freeSharedLibrary(SharedLibrary* library);
