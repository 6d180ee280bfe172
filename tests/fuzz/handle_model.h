#pragma once

#include "command_plans.h"

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>

// The handles a sequence holds, per kind: each live one with the step that gave it, and
// the ones that died, for the runs that pass them on purpose. Liveness is asked of the
// engine's own records after every step, so that whatever frees a handle (a parent's
// FreeEntity, ClearWorld, a mode switch) is seen.
struct HandleRecord {
    uint32_t value = 0;
    int step = -1; // the step whose result it is
    EntityClass entityClass = EntityClass::Any;
    int generation = 0; // the graphics mode it was made in
};

class HandleModel {
public:
    // A step's result of a handle kind (0 is no handle).
    void add(HandleKind kind, uint32_t value, int step);
    // Moves every handle that the engine no longer knows to the dead ones. Explicit
    // frees of the kinds that the engine keeps no record of come first.
    void sync();
    // A handle that a step closed or freed, of a kind that the engine keeps no record of
    // (banks, movies, folders, timers).
    void forget(HandleKind kind, uint32_t value);
    // A graphics mode opened or closed: the movies of the last one are gone.
    void modeSwitched();

    bool isLive(HandleKind kind, uint32_t value) const;
    // Whether the engine's records hold the value as a handle of the kind (entities and
    // surfaces as of the last sync): a dead handle whose memory a newer object took (one
    // that no step gave, such as a child of a loaded model) is a live handle again.
    bool engineKnowsValue(HandleKind kind, uint32_t value) const;
    const std::vector<HandleRecord>& live(HandleKind kind) const {
        return live_[static_cast<size_t>(kind)];
    }
    const std::vector<HandleRecord>& dead(HandleKind kind) const {
        return dead_[static_cast<size_t>(kind)];
    }
    // A live handle; null when the kind has none.
    const HandleRecord* pick(HandleKind kind, std::mt19937& random) const;
    // A live handle of the class (entities) that has what the command needs; null when
    // there is none.
    const HandleRecord* pickPreferred(HandleKind kind, EntityClass prefers, HandleNeed needs,
                                      std::mt19937& random) const;
    size_t liveCount() const;

private:
    bool engineKnows(HandleKind kind, const HandleRecord& record) const;

    std::array<std::vector<HandleRecord>, static_cast<size_t>(HandleKind::Count)> live_;
    std::array<std::vector<HandleRecord>, static_cast<size_t>(HandleKind::Count)> dead_;
    std::array<std::vector<uint32_t>, static_cast<size_t>(HandleKind::Count)> closed_;
    std::set<uint32_t> entities_, surfaces_;
    int modeGeneration_ = 0;
};

// The class of a live entity.
EntityClass classOfEntity(uint32_t handle);

// How many of something a live handle has now.
enum class HandleExtent {
    Collisions,  // an entity's records of the last UpdateWorld
    Children,    // an entity's
    Surfaces,    // a mesh's; 0 for any other entity
    Vertices,    // a surface's
    Triangles,   // a surface's
    Sequences,   // an entity's animation sequences
    TerrainSize, // a terrain's cells along a side; 0 for any other entity
    BankSize,    // a bank's bytes
    ImageWidth,  // an image's first frame's, less its handle; 0 for one without frames
    ImageHeight,
    MovieWidth,
    MovieHeight,
    // The length that ReadString of a stream would read next: -1 when it would read none,
    // and for streams that are not files.
    NextStringLength,
};
int extentOf(HandleExtent extent, uint32_t handle);

// The current buffer's width or height; 0 without one.
int currentBufferWidth();
int currentBufferHeight();

// The first and the last of a buffer's columns (or rows) as a command names them: through
// the buffer's origin and viewport, or its own pixels for the fast commands. Empty (last
// below first) when it has none there. The buffer 0 is the current one, if any.
struct PixelSpan {
    long long first = 0, last = -1;
};
PixelSpan pixelSpan(uint32_t buffer, bool rows, bool throughViewport);
