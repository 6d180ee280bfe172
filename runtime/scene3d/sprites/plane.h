#pragma once

#include "scene3d/entities/model.h"

#include <vector>

class gxMesh;

// The mesh that a plane and its copies share, with room for the tessellation of one
// camera pass, which each copy rewrites when it is drawn.
struct PlaneRep {
    // The vertex count stays within what 16-bit indices reach: segments are held to
    // 1 ... maxSegments.
    explicit PlaneRep(int segments);
    ~PlaneRep();
    PlaneRep(const PlaneRep&) = delete;
    PlaneRep& operator=(const PlaneRep&) = delete;

    int references = 1;
    int segments;
    gxMesh* mesh;
    // (segments + 1)^2 points of the grid over the far rectangle, in rows.
    std::vector<Vector> grid;
};

// The infinite plane y = 0 of the entity's own space, seen from its +y side. At every
// camera pass the part within the camera's far rectangle is tessellated into a grid of
// cells clipped at the plane's horizon; a swept sphere collides with it from above only.
class Plane : public Model {
public:
    // segments * segments * 5 vertices must fit 16-bit indices.
    static constexpr int maxSegments = 114;

    explicit Plane(int segments);
    // Shares the source's rep.
    Plane(const Plane& source);
    ~Plane() override;

    Plane* clone() override { return new Plane(*this); }
    Plane* getPlane() override { return this; }
    bool collide(const Ray& line, float radius, CollisionInfo* info,
                 const Transform& tform) override;
    // Queues nothing when the eye is not above the plane or no cell shows.
    void render(const RenderContext& context) override;

    int getSegments() const { return rep_->segments; }
    gxMesh* getGxMesh() const { return rep_->mesh; }

private:
    PlaneRep* rep_;
};
