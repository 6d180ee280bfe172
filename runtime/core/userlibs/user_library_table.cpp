/*
 * Binds the function slots of a program's user-library table and keeps the libraries it loads.
 * bindUserLibraryTable walks the packed table and loads each library. For each function it writes
 * the function's address or a raising stub into the program's slot. freeUserLibraries frees the
 * loaded libraries in reverse order.
 */
#include "core/userlibs/user_library_table.h"

#include "core/boundary/boundary.h"
#include "platform/libraries/shared_library.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<SharedLibrary*> loadedLibraries;

// The stubs ignore whatever arguments the program pushed and never return.
void userLibNotFound() { raiseRuntimeError("User lib not found"); }
void userLibFunctionNotFound() { raiseRuntimeError("User lib function not found"); }

SharedLibrary* loadUserLibrary(const std::string& name, const std::string& searchFolder) {
    SharedLibrary* library = loadSharedLibrary(name);
    if (!library && !searchFolder.empty())
        library = loadSharedLibraryFrom(searchFolder + "/userlibs", name);
    return library;
}

void fillSlot(const char* slotAddress, const void* routine) {
    void** slot;
    // The slot address is copied byte by byte because it can sit unaligned in the byte-packed
    // table.
    std::memcpy(&slot, slotAddress, sizeof slot);
    *slot = const_cast<void*>(routine);
}

} // namespace

void bindUserLibraryTable(const char* table) {
    const char* searchValue = std::getenv("emberpath");
    const std::string searchFolder = searchValue ? searchValue : "";

    while (*table) {
        const std::string libraryName = table;
        // Steps over the name and its NUL to reach the library's first function entry.
        table += libraryName.size() + 1;
        SharedLibrary* library = loadUserLibrary(libraryName, searchFolder);
        // A library that fails to load is not recorded, but its function entries are still walked
        // so every slot gets a stub.
        if (library) loadedLibraries.push_back(library);

        while (*table) {
            const std::string functionName = table;
            table += functionName.size() + 1;
            // Slots of a missing library get the library stub; slots of a missing function in a
            // loaded library get the function stub.
            const void* address = library ? libraryFunction(library, functionName) : nullptr;
            if (!address)
                address = library ? routine<userLibFunctionNotFound>() : routine<userLibNotFound>();
            fillSlot(table, address);
            table += sizeof(void*);
        }
        // Steps over the empty name that ends this library's function entries.
        ++table;
    }
}

void freeUserLibraries() {
    while (!loadedLibraries.empty()) {
        freeSharedLibrary(loadedLibraries.back());
        loadedLibraries.pop_back();
    }
}
