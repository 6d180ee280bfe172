/*
 * Implements the mesh model over a reference-counted MeshRep that copies share. The surfaces live
 * in the rep, and so do the cached bounds, collider and smoothed normals, each remade only when
 * its seen value differs from the rep's geometry counter. Each Mesh keeps its own render brush and
 * the per-surface brushes merged from it, and rebuilds them at draw time when brushesSeen_ differs
 * from the rep's brush counter. render culls by the bounds in mesh space, then queues the surfaces
 * itself or through renderSkinned, which fills the shared bone records first.
 */
#include "scene3d/meshes/mesh.h"

#include "media/graphics/graphics_module.h"
#include "scene3d/animation/animator.h"
#include "scene3d/meshes/surface.h"
#include "scene3d/render/frustum.h"
#include "scene3d/render/render_context.h"

#include <algorithm>

MeshRep::~MeshRep() {
    for (Surface* surface : surfaces) delete surface;
}

Surface* MeshRep::createSurface(const Brush& brush) {
    Surface* surface = new Surface(this);
    surfaces.push_back(surface);
    surface->setBrush(brush);
    return surface;
}

Mesh::Mesh() : rep_(new MeshRep), brushesSeen_(0) {}

// A copy builds its surface brushes at its first draw, from its own render brush.
Mesh::Mesh(const Mesh& source)
    : Model(source), rep_(source.rep_), brushesSeen_(source.rep_->brushCounter - 1) {
    // Every sharer counts in references; the destructor deletes the rep only when the count
    // reaches 0, so the surfaces outlive all but the last sharer.
    ++rep_->references;
    if (!rep_->bindPoses.empty()) setWorldSpace(true);
}

Mesh::~Mesh() {
    if (--rep_->references == 0) delete rep_;
}

bool Mesh::collide(const Ray& line, float radius, CollisionInfo* info, const Transform& tform) {
    return getCollider().collide(line, radius, *info, tform);
}

void Mesh::setRenderBrush(const Brush& brush) {
    // The seen value never runs ahead of the counter, so one less always differs from it.
    --brushesSeen_;
    renderBrush_ = brush;
}

void Mesh::render(const RenderContext& context) {
    const Box& bounds = getBounds();
    // A box whose maximum lies below its minimum on any axis holds no vertex, so nothing is drawn.
    if (bounds.maximum.x < bounds.minimum.x || bounds.maximum.y < bounds.minimum.y ||
        bounds.maximum.z < bounds.minimum.z)
        return;
    // The world frustum is carried into the mesh's own space by the inverse render transform, so
    // the bounds are tested as they are.
    const Frustum local(context.worldFrustum, getRenderTform().inverse());
    if (!local.cullBox(bounds)) return;
    // Runs on a copy's first draw and after setRenderBrush or a brush change in the rep: one
    // merged brush per surface in surface order, so surfaceBrushes_[index] belongs to
    // surfaces[index].
    if (brushesSeen_ != rep_->brushCounter) {
        surfaceBrushes_.clear();
        for (const Surface* surface : rep_->surfaces)
            surfaceBrushes_.emplace_back(surface->getBrush(), renderBrush_);
        brushesSeen_ = rep_->brushCounter;
    }
    if (!rep_->bindPoses.empty()) {
        renderSkinned();
        return;
    }
    for (std::size_t index = 0; index < rep_->surfaces.size(); ++index) {
        Surface* surface = rep_->surfaces[index];
        // A surface whose getMesh gives null is skipped; the others are queued whole, every vertex
        // and triangle.
        if (gxMesh* mesh = surface->getMesh(gx_graphics))
            enqueueBrush(mesh, 0, surface->vertexCount(), 0, surface->triangleCount(),
                         surfaceBrushes_[index]);
    }
}

namespace {

// Shared by every skinned mesh, rebuilt for each as it is drawn. One record for every
// index a vertex byte can hold: an index past the Animator's objects (a freed bone)
// reads an identity record instead of one left by another mesh.
std::vector<Surface::BoneRecord> boneRecords(256);

} // namespace

void Mesh::renderSkinned() {
    const Animator* animator = getAnimator();
    const std::vector<SceneObject*> noObjects;
    const std::vector<SceneObject*>& objects = animator ? animator->getObjects() : noObjects;
    // Only indices below both the object count and the pose count get a pose: 3 objects and 5
    // poses give posed records 0 to 2 and identity for 3 to 255. Without an Animator every record
    // is identity.
    const std::size_t posed = std::min(objects.size(), rep_->bindPoses.size());
    for (std::size_t k = 0; k < boneRecords.size(); ++k) {
        Surface::BoneRecord& record = boneRecords[k];
        record.tform = k < posed ? objects[k]->getRenderTform() * rep_->bindPoses[k] : Transform();
        // The cofactor matrix is proportional to the inverse transpose, so it carries normals
        // correctly even under non-uniform scale.
        record.normals = record.tform.matrix.cofactor();
    }
    for (std::size_t index = 0; index < rep_->surfaces.size(); ++index) {
        Surface* surface = rep_->surfaces[index];
        if (gxMesh* mesh = surface->uploadMesh(gx_graphics, boneRecords))
            enqueueBrush(mesh, 0, surface->vertexCount(), 0, surface->triangleCount(),
                         surfaceBrushes_[index]);
    }
}

// The vertices are in the mesh's own space, so each bind pose carries them from there
// into the space of its object: in the pose as made, every record is the mesh's own
// transform and the skinned mesh lies exactly where the unskinned one would.
void Mesh::createBones() {
    const Animator* animator = getAnimator();
    // Cleared first, so a second call replaces the poses; without an Animator they stay empty and
    // render takes the unskinned path.
    rep_->bindPoses.clear();
    if (animator) {
        const Transform meshWorld = getWorldTform();
        for (const SceneObject* object : animator->getObjects())
            rep_->bindPoses.push_back(object->getWorldTform().inverse() * meshWorld);
    }
    setWorldSpace(true);
}

Surface* Mesh::findSurface(const Brush& brush) const {
    for (Surface* surface : rep_->surfaces)
        if (!(surface->getBrush() < brush) && !(brush < surface->getBrush())) return surface;
    return nullptr;
}

void Mesh::paint(const Brush& brush) {
    for (Surface* surface : rep_->surfaces) surface->setBrush(brush);
}

void Mesh::flip() {
    for (Surface* surface : rep_->surfaces) surface->flip();
}

void Mesh::transform(const Transform& tform) {
    for (Surface* surface : rep_->surfaces) surface->transform(tform);
}

void Mesh::add(const Mesh& source) {
    // Appending a surface to itself would never reach its end.
    if (source.rep_ == rep_) return;
    for (const Surface* from : source.rep_->surfaces) {
        Surface* to = findSurface(from->getBrush());
        if (!to) to = createSurface(from->getBrush());
        // Taken before any vertex is appended: if the target holds 4 vertices, a source triangle
        // (0, 1, 2) becomes (4, 5, 6), naming the vertices appended just after.
        const int base = static_cast<std::uint16_t>(to->vertexCount());
        for (int index = 0; index < from->triangleCount(); ++index) {
            const std::uint16_t* v = from->triangle(index).verts;
            to->addTriangle(v[0] + base, v[1] + base, v[2] + base);
        }
        for (int index = 0; index < from->vertexCount(); ++index)
            to->addVertex(from->vertex(index));
    }
}

int Mesh::updateNormals() {
    // The seen value starts at -1 and the counter at 0, so the first call always smooths.
    if (rep_->normalsSeen != rep_->geometryCounter) {
        for (Surface* surface : rep_->surfaces) surface->updateNormals();
        rep_->normalsSeen = rep_->geometryCounter;
    }
    return rep_->geometryCounter;
}

const Box& Mesh::getBounds() {
    if (rep_->boundsSeen != rep_->geometryCounter) {
        rep_->bounds = Box();
        for (const Surface* surface : rep_->surfaces)
            for (int index = 0; index < surface->vertexCount(); ++index)
                rep_->bounds.update(surface->position(index));
        rep_->boundsSeen = rep_->geometryCounter;
    }
    return rep_->bounds;
}

const MeshCollider& Mesh::getCollider() {
    // Positions of all surfaces are joined into one list, and each triangle keeps its surface and
    // its index there so a hit can report both; after a first surface of 3 vertices, a triangle
    // (0, 1, 2) of the second becomes (3, 4, 5).
    if (!rep_->collider || rep_->colliderSeen != rep_->geometryCounter) {
        std::vector<Vector> positions;
        std::vector<MeshCollider::Triangle> triangles;
        for (Surface* surface : rep_->surfaces) {
            const int base = static_cast<int>(positions.size());
            for (int index = 0; index < surface->triangleCount(); ++index) {
                const std::uint16_t* v = surface->triangle(index).verts;
                triangles.push_back({surface, {v[0] + base, v[1] + base, v[2] + base}, index});
            }
            for (int index = 0; index < surface->vertexCount(); ++index)
                positions.push_back(surface->position(index));
        }
        rep_->collider = std::make_unique<MeshCollider>(positions, triangles);
        rep_->colliderSeen = rep_->geometryCounter;
    }
    return *rep_->collider;
}

bool Mesh::intersects(Mesh& other) {
    // Carries this mesh's space into world by its own transform, then out by other's inverse, so
    // both colliders are compared in other's space.
    const Transform tform = other.getWorldTform().inverse() * getWorldTform();
    return getCollider().intersects(other.getCollider(), tform);
}

void lightMesh(Mesh& mesh, const Vector& position, const Vector& colour, float range) {
    for (Surface* surface : mesh.getSurfaces()) {
        for (int index = 0; index < surface->vertexCount(); ++index) {
            Vector amount = colour;
            if (range != 0) {
                const Vector toLight = position - surface->position(index);
                const float distance = toLight.length();
                const Vector n = surface->normal(index) / surface->normal(index).length();
                const float facing = n.dot(toLight);
                // Vertices facing away or edge-on stay unlit; so does one with a zero normal,
                // whose division gives NaN and fails the test.
                if (!(facing > 0)) continue;
                // facing / distance is the cosine between the normal and the light direction:
                // range 10, distance 5 and a light straight along the normal give twice the
                // colour.
                amount = colour * (range / distance) * (facing / distance);
            }
            surface->setVertexRGB(index, surface->getVertexColor(index) + amount);
        }
    }
}
