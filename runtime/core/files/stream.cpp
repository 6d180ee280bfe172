#include "core/files/stream.h"

#include "core/boundary/ex.h"

#include <set>

namespace {

// Process-wide; built on first use so that streams made by static objects find it.
std::set<const void*>& registry() {
    static std::set<const void*> streams;
    return streams;
}

} // namespace

Stream::Stream() { registry().insert(this); }

Stream::~Stream() { registry().erase(this); }

bool isStream(const void* handle) { return registry().count(handle) != 0; }

void checkStream(const void* handle) {
    if (!isStream(handle)) raiseRuntimeError("Stream does not exist");
}
