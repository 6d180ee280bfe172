/*
 * Tracks, for each kind of handle, which values a fuzz sequence holds live and which it has seen
 * die, by asking the engine itself. add records a handle that a step returned, and forget marks
 * one that a step closed. sync rebuilds the sets of live entities and surfaces from the engine's
 * entity tree, then moves every record the engine no longer knows out of the live lists, keeping
 * short dead lists for the kinds whose handles the engine checks. pick and pickPreferred draw live
 * handles for later steps, and extentOf and pixelSpan read sizes from the engine.
 */
#include "handle_model.h"

#include "core/banks/eb_bank.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/error_channel.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "core/files/file_stream.h"
#include "core/files/stream.h"
#include "media/audio/audio_module.h"
#include "media/audio/gx_audio.h"
#include "media/canvas/canvas.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/graphics/image.h"
#include "media/movies/gx_movie.h"
#include "media/window/gx_runtime.h"
#include "scene3d/animation/animator.h"
#include "scene3d/entities/entity.h"
#include "scene3d/entities/model.h"
#include "scene3d/entities/scene_object.h"
#include "scene3d/materials/material_handles.h"
#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/surface.h"
#include "scene3d/terrain/terrain.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

namespace {

// Swallows what a check raises while the model asks it.
class SilentChannel final : public ErrorChannel {
public:
    void reportError(const char*) override {}
    void debugLog(const char*) override {}
};

// Runs one of the engine's own handle checks as a debugger would have it run.
template <typename Check> bool passesCheck(Check check) {
    // The channel is static so that its address stays valid while it is installed. Afterwards the
    // previous debug flag comes back, and errors go to the runtime's current channel.
    static SilentChannel silent;
    const bool debug = debugFlag();
    setDebugFlag(true);
    setErrorChannel(&silent);
    bool passed = true;
    // Under the debug flag a failed check throws ebEx, which counts as not passing.
    try {
        check();
    } catch (const ebEx&) {
        passed = false;
    }
    setErrorChannel(gxRuntime::current());
    setDebugFlag(debug);
    return passed;
}

// Walks siblings and recurses into children, so the set holds every entity reachable from the
// first root at any depth.
void collectTree(Entity* first, std::set<uint32_t>& into) {
    for (Entity* entity = first; entity; entity = entity->getNextSibling()) {
        into.insert(static_cast<uint32_t>(handleOf(entity)));
        collectTree(entity->getFirstChild(), into);
    }
}

std::set<uint32_t> liveEntities() {
    std::set<uint32_t> handles;
    collectTree(Entity::getFirstRoot(), handles);
    return handles;
}

// Only entities whose model has a mesh add surfaces. Every handle in entities is turned into an
// object directly, so the set must come from liveEntities.
std::set<uint32_t> liveSurfaces(const std::set<uint32_t>& entities) {
    std::set<uint32_t> surfaces;
    for (uint32_t handle : entities) {
        Model* model = objectOfHandle<Entity>(static_cast<int>(handle))->getModel();
        Mesh* mesh = model ? model->getMesh() : nullptr;
        if (!mesh) continue;
        for (Surface* surface : mesh->getSurfaces())
            surfaces.insert(static_cast<uint32_t>(handleOf(surface)));
    }
    return surfaces;
}

// The kinds whose handles the engine checks, with a debugger or always (folders, timers
// and movies): only these ever get a dead handle on purpose.
bool keepsDead(HandleKind kind) {
    switch (kind) {
    case HandleKind::Entity:
    case HandleKind::Texture:
    case HandleKind::Brush:
    case HandleKind::Image:
    case HandleKind::Buffer:
    case HandleKind::Font:
    case HandleKind::Bank:
    case HandleKind::Stream:
    case HandleKind::Directory:
    case HandleKind::Sound:
    case HandleKind::Movie:
    case HandleKind::Timer: return true;
    default: return false;
    }
}

// At most 16 dead records are kept per kind; when there are more, the oldest is dropped.
constexpr size_t deadKept = 16;

// A negative length (a failed read-ahead) is below this limit, so it counts as short.
constexpr int shortString = 4096;

Entity* entityOf(uint32_t handle) { return objectOfHandle<Entity>(static_cast<int>(handle)); }

Model* modelOf(uint32_t handle) { return entityOf(handle)->getModel(); }

// Whether a live handle has what a command needs.
bool hasNeed(HandleNeed needs, uint32_t value) {
    // Each need is met when its extent is above 0. ShortString is met when the next length prefix
    // is under the limit. Any need not listed is always met.
    switch (needs) {
    case HandleNeed::Collisions: return extentOf(HandleExtent::Collisions, value) > 0;
    case HandleNeed::Children: return extentOf(HandleExtent::Children, value) > 0;
    case HandleNeed::Surfaces: return extentOf(HandleExtent::Surfaces, value) > 0;
    case HandleNeed::Vertices: return extentOf(HandleExtent::Vertices, value) > 0;
    case HandleNeed::Triangles: return extentOf(HandleExtent::Triangles, value) > 0;
    case HandleNeed::Animation: return extentOf(HandleExtent::Sequences, value) > 0;
    case HandleNeed::ShortString:
        return extentOf(HandleExtent::NextStringLength, value) < shortString;
    default: return true;
    }
}

} // namespace

// The handle must be live and of the kind the extent reads, because each case turns it straight
// into an object. An entity without the part that is asked about gives 0.
int extentOf(HandleExtent extent, uint32_t handle) {
    switch (extent) {
    case HandleExtent::Collisions: {
        const SceneObject* object = entityOf(handle)->getObject();
        return object ? static_cast<int>(object->getCollisions().size()) : 0;
    }
    case HandleExtent::Children: {
        int count = 0;
        for (Entity* child = entityOf(handle)->getFirstChild(); child;
             child = child->getNextSibling())
            ++count;
        return count;
    }
    case HandleExtent::Surfaces: {
        Model* model = modelOf(handle);
        Mesh* mesh = model ? model->getMesh() : nullptr;
        return mesh ? static_cast<int>(mesh->getSurfaces().size()) : 0;
    }
    case HandleExtent::Vertices:
        return objectOfHandle<Surface>(static_cast<int>(handle))->vertexCount();
    case HandleExtent::Triangles:
        return objectOfHandle<Surface>(static_cast<int>(handle))->triangleCount();
    case HandleExtent::Sequences: {
        const SceneObject* object = entityOf(handle)->getObject();
        const Animator* animator = object ? object->getAnimator() : nullptr;
        return animator ? animator->getSequenceCount() : 0;
    }
    case HandleExtent::TerrainSize: {
        Model* model = modelOf(handle);
        Terrain* terrain = model ? model->getTerrain() : nullptr;
        return terrain ? terrain->getSize() : 0;
    }
    case HandleExtent::BankSize: return objectOfHandle<ebBank>(static_cast<int>(handle))->size;
    case HandleExtent::ImageWidth:
    case HandleExtent::ImageHeight: {
        const Image* image = objectOfHandle<Image>(static_cast<int>(handle));
        // An image with no frames counts as 0 wide and 0 high.
        if (image->frameCount() == 0) return 0;
        int x, y;
        // Worked example: a frame 100 wide with handle x = 30 gives 70. A frame 100 wide with x =
        // INT_MIN gives 2147483748 in long long, which is clamped to INT_MAX.
        image->frame(0)->getHandle(&x, &y);
        // A handle may lie anywhere: the extent is held within the range of int.
        const long long side = extent == HandleExtent::ImageWidth
                                   ? 1LL * image->frame(0)->getWidth() - x
                                   : 1LL * image->frame(0)->getHeight() - y;
        return static_cast<int>(std::clamp<long long>(side, INT_MIN, INT_MAX));
    }
    case HandleExtent::MovieWidth:
        return objectOfHandle<gxMovie>(static_cast<int>(handle))->getWidth();
    case HandleExtent::MovieHeight:
        return objectOfHandle<gxMovie>(static_cast<int>(handle))->getHeight();
    case HandleExtent::NextStringLength: {
        // Read ahead and moved back: the program's next read gets the same bytes.
        auto* stream = dynamic_cast<FileStream*>(objectOfHandle<Stream>(static_cast<int>(handle)));
        // Only file streams are read ahead; any other stream, or a negative position, gives -1.
        const int at = stream ? stream->position() : -1;
        if (at < 0) return -1;
        char bytes[4];
        int32_t length = -1;
        // Fewer than 4 bytes leaves the result at -1. The four bytes are taken in the machine's
        // byte order.
        if (stream->read(bytes, 4) == 4) std::memcpy(&length, bytes, sizeof length);
        // Seeks back whether or not the read succeeded.
        stream->seek(at);
        return length;
    }
    }
    return 0;
}

// With no current canvas both sizes are 0.
int currentBufferWidth() { return gx_canvas ? gx_canvas->getWidth() : 0; }
int currentBufferHeight() { return gx_canvas ? gx_canvas->getHeight() : 0; }

// Gives the first and last pixel index along rows or columns; buffer 0 means the current canvas,
// and no canvas gives an empty span. Without the viewport the span is 0..size-1, so width 640
// gives 0..639. Through the viewport it is measured from the origin: viewport x 10, width 100 and
// origin x 4 give 6..105.
PixelSpan pixelSpan(uint32_t buffer, bool rows, bool throughViewport) {
    const gxCanvas* canvas =
        buffer ? objectOfHandle<gxCanvas>(static_cast<int>(buffer)) : gx_canvas;
    if (!canvas) return {};
    if (!throughViewport) return {0, (rows ? canvas->getHeight() : canvas->getWidth()) - 1LL};
    int originX, originY, x, y, width, height;
    canvas->getOrigin(&originX, &originY);
    canvas->getViewport(&x, &y, &width, &height);
    const long long first = rows ? 1LL * y - originY : 1LL * x - originX;
    return {first, first + (rows ? height : width) - 1};
}

// Tests run in a fixed order and the first match wins: camera, light, mirror, listener, then the
// model's kind. An entity with neither model nor scene object is a Pivot; one with only a scene
// object is Other.
EntityClass classOfEntity(uint32_t handle) {
    Entity* entity = objectOfHandle<Entity>(static_cast<int>(handle));
    if (entity->getCamera()) return EntityClass::Camera;
    if (entity->getLight()) return EntityClass::Light;
    if (entity->getMirror()) return EntityClass::Mirror;
    if (entity->getListener()) return EntityClass::Listener;
    if (Model* model = entity->getModel()) {
        if (model->getMesh()) return EntityClass::Mesh;
        if (model->getSprite()) return EntityClass::Sprite;
        if (model->getTerrain()) return EntityClass::Terrain;
        if (model->getPlane()) return EntityClass::Plane;
        if (model->getMD2()) return EntityClass::MD2;
        if (model->getBSP()) return EntityClass::BSP;
        return EntityClass::Other;
    }
    return entity->getObject() ? EntityClass::Other : EntityClass::Pivot;
}

// Giving a value again revives it: it leaves the dead and closed lists. If it is already live only
// its step changes, and its class and generation stay. A None kind or a value of 0 is ignored.
void HandleModel::add(HandleKind kind, uint32_t value, int step) {
    if (kind == HandleKind::None || value == 0) return;
    auto& live = live_[static_cast<size_t>(kind)];
    auto& dead = dead_[static_cast<size_t>(kind)];
    dead.erase(std::remove_if(dead.begin(), dead.end(),
                              [&](const HandleRecord& r) { return r.value == value; }),
               dead.end());
    auto& closed = closed_[static_cast<size_t>(kind)];
    closed.erase(std::remove(closed.begin(), closed.end(), value), closed.end());
    for (HandleRecord& record : live)
        if (record.value == value) {
            record.step = step; // the newest step that gave it names it from now on
            return;
        }
    HandleRecord record{value, step, EntityClass::Any};
    // The class is read once, when the handle is first added.
    if (kind == HandleKind::Entity) record.entityClass = classOfEntity(value);
    // The generation lets a Movie record be judged dead after a mode switch.
    record.generation = modeGeneration_;
    live.push_back(record);
}

// The live record stays until the next sync, where engineKnows treats a closed value as unknown
// and moves it out.
void HandleModel::forget(HandleKind kind, uint32_t value) {
    closed_[static_cast<size_t>(kind)].push_back(value);
}

// Every movie recorded before this call counts as unknown from the next sync on.
void HandleModel::modeSwitched() { ++modeGeneration_; }

// A closed value is unknown whatever the engine says. Entities and surfaces are looked up in the
// sets the last sync built, so sync refreshes those sets before asking. Textures and brushes go
// through the engine's own checks; the kinds that use the graphics or audio object count as
// unknown while that object is absent.
bool HandleModel::engineKnows(HandleKind kind, const HandleRecord& record) const {
    const uint32_t value = record.value;
    const auto& closed = closed_[static_cast<size_t>(kind)];
    if (std::find(closed.begin(), closed.end(), value) != closed.end()) return false;
    const int handle = static_cast<int>(value);
    switch (kind) {
    case HandleKind::Entity: return entities_.count(value) != 0;
    case HandleKind::Surface: return surfaces_.count(value) != 0;
    case HandleKind::Texture:
        return passesCheck([&] { checkTextureExists(objectOfHandle<Texture>(handle)); });
    case HandleKind::Brush:
        return passesCheck([&] { checkBrushExists(objectOfHandle<Brush>(handle)); });
    case HandleKind::Image: return image_set.count(objectOfHandle<Image>(handle)) != 0;
    case HandleKind::Buffer:
        return gx_graphics && gx_graphics->verifyCanvas(objectOfHandle<gxCanvas>(handle));
    case HandleKind::Font:
        return gx_graphics && gx_graphics->verifyFont(objectOfHandle<gxFont>(handle));
    case HandleKind::Stream: return isStream(objectOfHandle<void>(handle));
    case HandleKind::Sound:
        return gx_audio && gx_audio->verifySound(objectOfHandle<gxSound>(handle));
    case HandleKind::Channel: return gx_audio != nullptr;
    // Movies go with the graphics object that opened them.
    case HandleKind::Movie: return record.generation == modeGeneration_ && gx_graphics;
    case HandleKind::Timer:
        return gxRuntime::current()->timerExists(objectOfHandle<gxTimer>(handle));
    // Banks and folders live until the program frees them or the run ends.
    default: return true;
    }
}

// The entity and surface sets are rebuilt first because engineKnows reads them. Slot 0 (None) is
// skipped. For the kinds that engineKnowsValue can ask, dead records whose value the engine holds
// again, for a new object, are then dropped.
void HandleModel::sync() {
    entities_ = liveEntities();
    surfaces_ = liveSurfaces(entities_);
    for (size_t k = 1; k < static_cast<size_t>(HandleKind::Count); ++k) {
        const auto kind = static_cast<HandleKind>(k);
        auto& live = live_[k];
        auto& dead = dead_[k];
        for (auto it = live.begin(); it != live.end();) {
            if (engineKnows(kind, *it)) {
                ++it;
                continue;
            }
            if (keepsDead(kind)) {
                dead.push_back(*it);
                if (dead.size() > deadKept) dead.erase(dead.begin());
            }
            it = live.erase(it);
        }
        // The closed values have done their work in this sync, so they are cleared; a value reused
        // later is then not treated as closed.
        closed_[k].clear();
        dead.erase(
            std::remove_if(dead.begin(), dead.end(),
                           [&](const HandleRecord& r) { return engineKnowsValue(kind, r.value); }),
            dead.end());
    }
}

bool HandleModel::engineKnowsValue(HandleKind kind, uint32_t value) const {
    // Of banks, channels, movies and folders the model keeps no record of the engine's to
    // ask: only steps give them.
    switch (kind) {
    case HandleKind::Bank:
    case HandleKind::Channel:
    case HandleKind::Movie:
    case HandleKind::Directory: return false;
    default: break;
    }
    HandleRecord record;
    record.value = value;
    record.generation = modeGeneration_;
    return engineKnows(kind, record);
}

bool HandleModel::isLive(HandleKind kind, uint32_t value) const {
    for (const HandleRecord& record : live(kind))
        if (record.value == value) return true;
    return false;
}

// Uniform pick; null when nothing of the kind is live. The pointer into the live list is valid
// only until the next add or sync changes that list.
const HandleRecord* HandleModel::pick(HandleKind kind, std::mt19937& random) const {
    const auto& live = this->live(kind);
    return live.empty() ? nullptr : &live[random() % live.size()];
}

// Any matches every class. hasNeed reads the engine for each candidate, and the result is null
// when no record qualifies.
const HandleRecord* HandleModel::pickPreferred(HandleKind kind, EntityClass prefers,
                                               HandleNeed needs, std::mt19937& random) const {
    std::vector<const HandleRecord*> preferred;
    for (const HandleRecord& record : live(kind))
        if ((prefers == EntityClass::Any || record.entityClass == prefers) &&
            hasNeed(needs, record.value))
            preferred.push_back(&record);
    return preferred.empty() ? nullptr : preferred[random() % preferred.size()];
}

// Sums the live records over all kinds.
size_t HandleModel::liveCount() const {
    size_t count = 0;
    for (const auto& live : live_) count += live.size();
    return count;
}
