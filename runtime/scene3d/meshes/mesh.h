#pragma once

#include "scene3d/collision/collision.h"
#include "scene3d/entities/model.h"
#include "scene3d/geometry/box.h"
#include "scene3d/geometry/transform.h"
#include "scene3d/materials/brush.h"

#include <memory>
#include <vector>

class Surface;

// The geometry that a mesh shares with every copy CopyEntity makes of it. Its surfaces
// raise the two counters; bounds, collider and smoothed normals are worked out again only
// when the geometry counter moved since they were last made.
struct MeshRep {
    MeshRep() = default;
    ~MeshRep();
    MeshRep(const MeshRep&) = delete;
    MeshRep& operator=(const MeshRep&) = delete;

    // A new surface with the brush, appended to the surfaces.
    Surface* createSurface(const Brush& brush);

    int brushCounter = 0;
    int geometryCounter = 0;
    int references = 1;
    Box bounds;
    std::unique_ptr<MeshCollider> collider;
    int boundsSeen = -1, colliderSeen = -1, normalsSeen = -1;
    std::vector<Surface*> surfaces;
    // One per object of the skinning Animator: the inverse of the object's world
    // transform when the bones were made. Empty for a mesh without bones.
    std::vector<Transform> bindPoses;
};

// The model made of surfaces. Copies share the rep: an edit through one shows in all,
// and the last one to go deletes the surfaces.
class Mesh : public Model {
public:
    Mesh();
    // Shares the source's rep; a copy of a skinned mesh is drawn in world space too.
    Mesh(const Mesh& source);
    ~Mesh() override;

    Mesh* clone() override { return new Mesh(*this); }
    Mesh* getMesh() override { return this; }
    // A hit reports the surface and the triangle within it.
    bool collide(const Ray& line, float radius, CollisionInfo* info,
                 const Transform& tform) override;
    // The surface brushes are rebuilt from the new render brush at the next draw.
    void setRenderBrush(const Brush& brush) override;
    // Nothing when the bounds are empty or outside the context's frustum; else every
    // surface that can be uploaded is queued with its brush merged with the render brush.
    // A skinned mesh's surfaces are deformed by the Animator's objects as they are drawn.
    void render(const RenderContext& context) override;

    Surface* createSurface(const Brush& brush) { return rep_->createSurface(brush); }
    const std::vector<Surface*>& getSurfaces() const { return rep_->surfaces; }
    // The first surface whose brush renders like the given one; null when none does.
    Surface* findSurface(const Brush& brush) const;
    void paint(const Brush& brush);
    void flip();
    void transform(const Transform& tform);
    // Appends the source's surfaces: each joins this mesh's first surface with an equal
    // brush (its triangles shifted past the vertices there), or a new one. The source is
    // left as it was; adding a mesh to itself changes nothing.
    void add(const Mesh& source);
    // Smooths the normals of every surface unless the geometry did not change since the
    // last smoothing; gives the geometry counter.
    int updateNormals();
    const Box& getBounds();
    const MeshCollider& getCollider();
    // Whether a triangle of this mesh crosses one of other's, both where the world puts
    // them.
    bool intersects(Mesh& other);
    // Skins the mesh by its Animator's objects (the mesh itself first, then its bones),
    // in the pose they have now: each object's bind pose carries the mesh's space into
    // the object's, and the mesh is drawn in world space from then on. Vertices name
    // their bones by index into the objects.
    void createBones();
    const std::vector<Transform>& getBindPoses() const { return rep_->bindPoses; }

private:
    void renderSkinned();

    MeshRep* rep_;
    // The rep's brush counter when the surface brushes were last built.
    int brushesSeen_;
    Brush renderBrush_;
    std::vector<Brush> surfaceBrushes_;
};

// Adds light to the vertex colours of every surface: colour (channels 0 to 1) to every
// vertex when range is 0, else a point light at position (in the mesh's space) to the
// vertices that face it, falling off with distance.
void lightMesh(Mesh& mesh, const Vector& position, const Vector& colour, float range);
