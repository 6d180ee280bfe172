/*
 * Builds the short step sequences that create whatever handle a drawn command wants, by appending
 * calls to a StepList and wiring later calls to earlier results through result(place). handleOf
 * dispatches on the wanted handle kind, entityWith on what an entity must already have, and entity
 * on the preferred entity class, with branches chosen by draws from the StepList. setupFor runs
 * this once for the caller's generator. staleSetupSteps runs it repeatedly from a fixed seed to
 * gather the steps that the StepList reports as stale.
 */
#include "setups.h"

#include <set>
#include <string>

using namespace written;

// The mover starts at z -5 and is reset there, then moved to z 5, so one update sweeps it through
// the target at the origin and both collide.
CollidingPair addCollision(StepList& s) {
    const int moverType = s.between(1, 3), targetType = s.between(1, 3);
    const int method = s.between(1, 3);
    const int mover = s.add("CreateSphere", {integer(8), integer(0)});
    const int target = s.add("CreateCube", {integer(0)});
    s.add("EntityType", {result(mover), integer(moverType), integer(0)});
    s.add("EntityType", {result(target), integer(targetType), integer(0)});
    // Only when the drawn method is 3 does the target get a box from -1 to 1 on each axis; for the
    // other methods the cube keeps its default shape.
    if (method == 3)
        s.add("EntityBox",
              {result(target), real(-1), real(-1), real(-1), real(2), real(2), real(2)});
    // The rule pairs the two drawn entity types with the drawn method, so the entity types given
    // above are what make this rule apply to the pair.
    s.add("Collisions",
          {integer(moverType), integer(targetType), integer(method), integer(s.between(1, 3))});
    s.add("PositionEntity", {result(mover), real(0), real(0), real(-5), integer(0)});
    // The reset makes z -5 the start of the next move; without it, the sweep would not be measured
    // from there.
    s.add("ResetEntity", {result(mover)});
    s.add("PositionEntity", {result(mover), real(0), real(0), real(5), integer(0)});
    s.add("UpdateWorld", {real(1)});
    return {mover, target};
}

namespace {

void entity(StepList& s, EntityClass kind) {
    switch (kind) {
    case EntityClass::Camera: s.add("CreateCamera", {integer(0)}); return;
    case EntityClass::Light: s.add("CreateLight", {integer(s.between(1, 3)), integer(0)}); return;
    case EntityClass::Sprite: s.add("CreateSprite", {integer(0)}); return;
    case EntityClass::Plane: s.add("CreatePlane", {integer(1), integer(0)}); return;
    case EntityClass::Mirror: s.add("CreateMirror", {integer(0)}); return;
    case EntityClass::Listener:
        s.add("CreateListener", {integer(0), real(1), real(1), real(1)});
        return;
    case EntityClass::MD2: s.add("LoadMD2", {text(s.fileOf(FileKind::MD2)), integer(0)}); return;
    case EntityClass::BSP:
        s.add("LoadBSP", {text(s.fileOf(FileKind::BSP)), real(0), integer(0)});
        return;
    case EntityClass::Terrain: {
        // Half the branches load a terrain file; the others create a 16-size terrain and set three
        // drawn points to heights 0, 0.25 and 0.5 (0.25 times k for k from 0 to 2).
        if (s.between(0, 1)) {
            s.add("LoadTerrain", {text("height.bmp"), integer(0)});
            return;
        }
        const int terrain = s.add("CreateTerrain", {integer(16), integer(0)});
        for (int k = 0; k < 3; ++k)
            s.add("ModifyTerrain", {result(terrain), integer(s.between(0, 16)),
                                    integer(s.between(0, 16)), real(0.25f * k), integer(0)});
        return;
    }
    case EntityClass::Mesh:
        switch (s.between(0, 2)) {
        case 0: s.add("CreateCube", {integer(0)}); return;
        case 1: s.add("CreateSphere", {integer(8), integer(0)}); return;
        default: s.add("LoadMesh", {text(s.fileOf(FileKind::Model)), integer(0)}); return;
        }
    // Any class not handled above, including Any, gets a pivot or a cube.
    default: s.add(s.between(0, 1) ? "CreatePivot" : "CreateCube", {integer(0)}); return;
    }
}

void entityWith(StepList& s, const Want& want) {
    switch (want.needs) {
    // The pair's places are dropped here; the caller gets the whole sequence from the StepList.
    case HandleNeed::Collisions: addCollision(s); return;
    case HandleNeed::Children: {
        const int parent = s.add("CreatePivot", {integer(0)});
        // The cube is created with the pivot's result as its parent, so the pivot ends up with a
        // child.
        s.add("CreateCube", {result(parent)});
        return;
    }
    case HandleNeed::Animation:
        s.add("LoadAnimMesh", {text(s.between(0, 3) ? "keys.e3d" : "figure.e3d"), integer(0)});
        return;
    // Only a need for surfaces overrides the preferred class, and only with a mesh. Other needs,
    // such as vertices or triangles, fall back to the class the want prefers.
    default: entity(s, want.needs == HandleNeed::Surfaces ? EntityClass::Mesh : want.prefers);
    }
}

void handleOf(StepList& s, const Want& want) {
    switch (want.kind) {
    case HandleKind::Entity: entityWith(s, want); return;
    case HandleKind::Texture:
        if (s.between(0, 1))
            s.add("CreateTexture", {integer(s.size()), integer(s.size()), integer(0), integer(1)});
        else
            s.add("LoadTexture", {text(s.fileOf(FileKind::Image)), integer(1)});
        return;
    case HandleKind::Brush: s.add("CreateBrush", {real(255), real(255), real(255)}); return;
    case HandleKind::Image:
        if (s.between(0, 1))
            s.add("CreateImage", {integer(s.size()), integer(s.size()), integer(1)});
        else
            s.add("LoadImage", {text(s.fileOf(FileKind::Image))});
        return;
    case HandleKind::Buffer: s.add("BackBuffer", {}); return;
    case HandleKind::Font:
        s.add("LoadFont", {text("DejaVu Sans"), integer(12), integer(0), integer(0), integer(0)});
        return;
    case HandleKind::Bank:
        // One branch gives a power-of-two size from 16 to 16 times 2 to the sixth power; for
        // example, a draw of 3 gives 16 << 3 = 128. The other branch takes the size from odd().
        s.add("CreateBank", {integer(s.between(0, 1) ? 16 << s.between(0, 6) : s.odd())});
        return;
    case HandleKind::Stream:
        // A want for a short string always reads the same file. Other stream wants draw one of
        // three files, which are read, opened or written.
        if (want.needs == HandleNeed::ShortString) {
            s.add("ReadFile", {text("strings.dat")});
            return;
        }
        switch (s.between(0, 2)) {
        case 0: s.add("ReadFile", {text("sub/data.txt")}); return;
        case 1: s.add("OpenFile", {text("image.bmp")}); return;
        default: s.add("WriteFile", {text("new.dat")}); return;
        }
    case HandleKind::Directory: s.add("ReadDir", {text(s.fileOf(FileKind::Folder))}); return;
    case HandleKind::Sound:
        s.add(s.between(0, 3) ? "LoadSound" : "Load3DSound", {text(s.fileOf(FileKind::Sound))});
        return;
    case HandleKind::Channel:
        if (s.between(0, 3)) {
            const int sound = s.add("LoadSound", {text(s.fileOf(FileKind::Sound))});
            s.add("PlaySound", {result(sound)});
        } else {
            s.add("PlayMusic", {text(s.fileOf(FileKind::Music))});
        }
        return;
    case HandleKind::Movie: s.add("OpenMovie", {text(s.fileOf(FileKind::Movie))}); return;
    case HandleKind::Surface: {
        // A fresh mesh's new surface is used only when nothing more is needed and a 0 is drawn.
        // Otherwise the cube's first surface is taken, so any need about the surface's contents
        // gets one that already has geometry.
        if (want.needs == HandleNeed::None && s.between(0, 2) == 0) {
            const int mesh = s.add("CreateMesh", {integer(0)});
            s.add("CreateSurface", {result(mesh), integer(0)});
            return;
        }
        const int cube = s.add("CreateCube", {integer(0)});
        s.add("GetSurface", {result(cube), integer(1)});
        return;
    }
    case HandleKind::Timer: s.add("CreateTimer", {integer(s.between(1, 100))}); return;
    // Kinds with no case add no step, so setupFor returns an empty list for them.
    default: return;
    }
}

} // namespace

// The StepList draws from the caller's generator, so each call advances that generator and later
// setups differ.
std::vector<Step> setupFor(const Want& want, std::mt19937& random) {
    StepList setup(random);
    handleOf(setup, want);
    return setup.steps();
}

std::vector<std::string> staleSetupSteps() {
    std::set<std::string> stale;
    // A fixed seed makes the report the same on every run.
    std::mt19937 random(1);
    // Every kind from index 1 is tried with every entity class and every listed need. Each
    // combination is drawn 64 times, so branches that are picked by chance are reached.
    for (size_t kind = 1; kind < static_cast<size_t>(HandleKind::Count); ++kind)
        for (size_t kept = 0; kept < static_cast<size_t>(EntityClass::Count); ++kept)
            for (const HandleNeed needs :
                 {HandleNeed::None, HandleNeed::Collisions, HandleNeed::Children,
                  HandleNeed::Surfaces, HandleNeed::Vertices, HandleNeed::Triangles,
                  HandleNeed::Animation, HandleNeed::ShortString})
                // Enough draws to take every branch of the setup.
                for (int draw = 0; draw < 64; ++draw) {
                    StepList setup(random);
                    handleOf(setup, {static_cast<HandleKind>(kind), static_cast<EntityClass>(kept),
                                     needs});
                    // Collecting into a set removes names reported by several setups and sorts
                    // them for the returned list.
                    stale.insert(setup.stale().begin(), setup.stale().end());
                }
    return {stale.begin(), stale.end()};
}
