/*
 * Backs CallDLL with a two-level cache: libraries by name, then each library's functions by name.
 * findFunction loads or looks up a name on first use and reuses the stored handle or address
 * afterwards. callDLL passes the blocks to callForeignFunction, and freeDllCache frees the
 * libraries and clears the map.
 */
#include "core/userlibs/dll_calls.h"

#include "core/userlibs/foreign_call.h"
#include "platform/libraries/shared_library.h"

#include <map>

namespace {

struct CachedLibrary {
    SharedLibrary* library;
    std::map<std::string, const void*> functions;
};

std::map<std::string, CachedLibrary>& cache() {
    // A function-local static is built on first use, so the cache exists whatever the order of
    // static initialisation.
    static std::map<std::string, CachedLibrary> libraries;
    return libraries;
}

const void* findFunction(const std::string& libraryName, const std::string& functionName) {
    auto library = cache().find(libraryName);
    if (library == cache().end()) {
        SharedLibrary* loaded = loadSharedLibrary(libraryName);
        // A failed load is not cached, so a later call with the same name tries again.
        if (!loaded) return nullptr;
        library = cache().emplace(libraryName, CachedLibrary{loaded, {}}).first;
    }
    std::map<std::string, const void*>& functions = library->second.functions;
    auto function = functions.find(functionName);
    if (function == functions.end()) {
        const void* address = libraryFunction(library->second.library, functionName);
        // A missing function is not cached either, and is looked up again on the next call.
        if (!address) return nullptr;
        function = functions.emplace(functionName, address).first;
    }
    return function->second;
}

} // namespace

int callDLL(const std::string& library, const std::string& function, const void* in, int inSize,
            void* out, int outSize) {
    const void* address = findFunction(library, function);
    return address ? callForeignFunction(address, in, inSize, out, outSize) : 0;
}

void freeDllCache() {
    for (auto& entry : cache()) freeSharedLibrary(entry.second.library);
    cache().clear();
}
