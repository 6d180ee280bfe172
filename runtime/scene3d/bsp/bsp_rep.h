#pragma once

#include "scene3d/collision/collision.h"
#include "scene3d/geometry/box.h"
#include "scene3d/geometry/plane_eq.h"
#include "scene3d/geometry/vector.h"
#include "scene3d/materials/brush.h"
#include "scene3d/materials/texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BSP;
class gxMesh;
class gxScene;
struct BSPGroup;
struct RenderContext;

// A range of one group's mesh: the vertices and triangles of one face of the level.
struct BSPFace {
    BSPGroup* group;
    int firstVert, vertCount;
    int firstTri, triCount;
    // The render call that last queued the face.
    unsigned queuedIn = 0;
};

// The faces that share a texture and a lightmap: one mesh, one brush.
struct BSPGroup {
    int texture;  // lump-1 index, negative for none
    int lightmap; // negative for none
    gxMesh* mesh = nullptr;
    Brush brush;
    std::vector<BSPFace*> queued;
};

struct BSPLeaf {
    int cluster; // -1 outside the level
    Box box;
    std::vector<BSPFace*> faces;
};

struct BSPNode {
    Box box;
    PlaneEq plane;
    // Each side holds a child node or a leaf.
    std::unique_ptr<BSPNode> nodes[2];
    std::unique_ptr<BSPLeaf> leafs[2];
};

// A loaded level, shared by a BSP entity and its copies. Built once; afterwards only the
// ambient colour, the lighting switch (with the group brushes it sets up) and the queue
// of a render call change.
class BSPRep {
public:
    // Reads the level; it counts as not loaded when the file is missing or not a sound
    // version-46 level (see loaded()). The lightmaps go through the gamma table of
    // exponent 1 - gammaAdj.
    BSPRep(const std::string& file, float gammaAdj);
    ~BSPRep();
    BSPRep(const BSPRep&) = delete;
    BSPRep& operator=(const BSPRep&) = delete;

    bool loaded() const { return root_ != nullptr; }

    // Draws the faces that the camera of the context can see, each once, group by group,
    // with the entity's render Transform; the scene may be null (nothing is drawn).
    void render(BSP& entity, const RenderContext& context, gxScene* scene);
    // The swept-sphere test against the level's triangles; hits report no surface and
    // triangle 0.
    bool collide(const Ray& line, float radius, CollisionInfo& info, const Transform& tform) const;

    void setAmbient(const Vector& colour) { ambient_ = colour; }
    const Vector& getAmbient() const { return ambient_; }
    // Gives every group its brush for lightmaps on or off; the same value changes nothing.
    void setLighting(bool on);
    bool getLighting() const { return lighting_; }

    // The references held by BSP entities.
    int references = 1;

    // What was built, for those that look at the level.
    const BSPNode* root() const { return root_.get(); }
    const std::vector<std::unique_ptr<BSPFace>>& faces() const { return faces_; }
    const std::vector<std::unique_ptr<BSPGroup>>& groups() const { return groups_; }
    const std::vector<Texture>& textures() const { return textures_; }
    const std::vector<Texture>& lightmaps() const { return lightmaps_; }
    const std::vector<uint8_t>& visData() const { return visData_; }
    int visBytesPerCluster() const { return visBytesPerCluster_; }
    // Made at the first collision, pick or look: loading a level that nothing collides
    // with builds no tree of its triangles.
    const MeshCollider& collider() const;

private:
    friend class BSPBuilder;
    class Walk;

    void applyLighting(bool on);

    std::unique_ptr<BSPNode> root_;
    Vector ambient_;
    std::vector<std::unique_ptr<BSPFace>> faces_;
    std::vector<std::unique_ptr<BSPGroup>> groups_;
    std::vector<BSPGroup*> queue_;
    std::vector<Texture> textures_;
    std::vector<Texture> lightmaps_;
    int visBytesPerCluster_ = 0;
    std::vector<uint8_t> visData_;
    bool lighting_ = true;
    // What the collider is made of: every level vertex, then the collision points of the
    // patches; the triangles of drawn and colliding faces.
    std::vector<Vector> collisionVertices_;
    std::vector<MeshCollider::Triangle> collisionTriangles_;
    mutable std::unique_ptr<MeshCollider> collider_;
    unsigned renderCalls_ = 0;
};
