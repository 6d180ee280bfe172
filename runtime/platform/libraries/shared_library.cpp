#include "platform/libraries/shared_library.h"

#include "platform/files/file_names.h"

#include <dlfcn.h>
#include <strings.h>

namespace {

const char dllSuffix[] = ".dll";
constexpr size_t dllSuffixLength = sizeof dllSuffix - 1;

SharedLibrary* open(const std::string& path) {
    // Resolve every import now, as the systems that programs come from do at load time.
    return static_cast<SharedLibrary*>(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

// A file name given as a path: dlopen takes a name without "/" as one to search for.
SharedLibrary* openFile(const std::string& programPath) {
    std::string path = resolveFileName(programPath);
    if (path.find('/') == std::string::npos) path = "./" + path;
    return open(path);
}

bool hasSeparator(const std::string& name) {
    return name.find_first_of("/\\") != std::string::npos;
}

} // namespace

std::vector<std::string> libraryFileNames(const std::string& name) {
    std::vector<std::string> names{name};
    if (name.size() > dllSuffixLength &&
        strcasecmp(name.c_str() + name.size() - dllSuffixLength, dllSuffix) == 0) {
        const size_t fileStart = name.find_last_of("/\\") + 1; // 0 when there is no folder
        const std::string folder = name.substr(0, fileStart);
        const std::string base = name.substr(fileStart, name.size() - fileStart - dllSuffixLength);
        names.push_back(folder + "lib" + base + ".so");
        names.push_back(folder + base + ".so");
    }
    return names;
}

SharedLibrary* loadSharedLibrary(const std::string& name) {
    // dlopen takes an empty name as the program itself, whose every symbol would then be
    // callable.
    if (name.empty()) return nullptr;
    for (const std::string& file : libraryFileNames(name))
        if (SharedLibrary* library = hasSeparator(file) ? openFile(file) : open(file))
            return library;
    return nullptr;
}

SharedLibrary* loadSharedLibraryFrom(const std::string& folder, const std::string& name) {
    for (const std::string& file : libraryFileNames(name))
        if (SharedLibrary* library = openFile(folder + "/" + file)) return library;
    return nullptr;
}

const void* libraryFunction(SharedLibrary* library, const std::string& name) {
    return dlsym(library, name.c_str());
}

void freeSharedLibrary(SharedLibrary* library) { dlclose(library); }
