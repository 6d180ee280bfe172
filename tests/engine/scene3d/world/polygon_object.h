#pragma once

// A test-only object with polygons: it answers polygon collision and picks from a mesh
// collider over the quads it is given, each quad two triangles of one made-up surface.

#include "core/boundary/object_handle.h"
#include "scene3d/collision/collision.h"
#include "scene3d/entities/scene_object.h"
#include "scene3d/world/command_frame.h"

#include <vector>

class PolygonObject : public SceneObject {
public:
    PolygonObject(const std::vector<Vector>& vertices,
                  const std::vector<MeshCollider::Triangle>& triangles)
        : collider_(vertices, triangles) {}

    bool collide(const Ray& line, float radius, CollisionInfo* info,
                 const Transform& tform) override {
        return collider_.collide(line, radius, *info, tform);
    }

private:
    MeshCollider collider_;
};

// A surface handle that is only passed on, never used.
inline Surface* madeUpSurface() {
    static char storage;
    return reinterpret_cast<Surface*>(&storage);
}

// Quads given by four corners each, in the order that makes their front face the side
// (c1 - c0) x (c2 - c0) points to; made as a new root entity. Returns its handle.
inline int createPolygons(const std::vector<Vector>& corners) {
    std::vector<MeshCollider::Triangle> triangles;
    for (int quad = 0; quad + 3 < int(corners.size()); quad += 4) {
        const int index = int(triangles.size());
        triangles.push_back({madeUpSurface(), {quad, quad + 1, quad + 2}, index});
        triangles.push_back({madeUpSurface(), {quad, quad + 2, quad + 3}, index + 1});
    }
    return placeNewEntity(new PolygonObject(corners, triangles), nullptr);
}

// A square of polygons at height y facing up (or down), 20 units wide about x = z = 0.
inline int createFloor(float y, bool facingUp = true) {
    const Vector a(-10, y, -10), b(-10, y, 10), c(10, y, 10), d(10, y, -10);
    return facingUp ? createPolygons({a, b, c, d}) : createPolygons({a, d, c, b});
}
