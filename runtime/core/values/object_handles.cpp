/*
 * Gives Type objects integer handles through two maps kept in step, object to handle and handle to
 * object, and a counter that grows until resetHandles sets it back.
 */
#include "core/values/object_handles.h"

#include "core/values/object_ring.h"

#include <map>

namespace {

struct HandleMaps {
    std::map<ObjectCell*, int> handleOf;
    std::map<int, ObjectCell*> objectOf;
    int lastHandle = 0;
};

HandleMaps maps;

} // namespace

int ebObjToHandle(ObjectCell* object) {
    // Null and deleted objects give 0, so 0 never names an object.
    if (!isLive(object)) return 0;
    const auto found = maps.handleOf.find(object);
    if (found != maps.handleOf.end()) return found->second;
    const int handle = ++maps.lastHandle;
    maps.handleOf[object] = handle;
    maps.objectOf[handle] = object;
    return handle;
}

ObjectCell* ebObjFromHandle(int handle, ObjectType* type) {
    const auto found = maps.objectOf.find(handle);
    // A handle that was forgotten or that names an object of another type gives null.
    if (found == maps.objectOf.end() || found->second->type != type) return nullptr;
    return found->second;
}

void forgetHandle(ObjectCell* object) {
    const auto found = maps.handleOf.find(object);
    if (found == maps.handleOf.end()) return;
    maps.objectOf.erase(found->second);
    maps.handleOf.erase(found);
}

void clearHandles() {
    maps.handleOf.clear();
    maps.objectOf.clear();
}

void resetHandles() {
    clearHandles();
    maps.lastHandle = 0;
}
