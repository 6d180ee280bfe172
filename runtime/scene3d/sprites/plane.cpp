/*
 * Draws an endless ground plane. At every camera pass, the part of the plane's y = 0 that lies
 * under the camera's far rectangle is tessellated again into the mesh shared through PlaneRep.
 * Swept spheres collide with the plane from above. PlaneRep is reference-counted across copies,
 * and the last copy destroyed frees it and its mesh.
 */
#include "scene3d/sprites/plane.h"

#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "scene3d/collision/collision.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/render/frustum.h"
#include "scene3d/render/render_context.h"

#include <algorithm>

namespace {

// A cell of four corners clipped at y = 0 emits at most five points.
constexpr int maxCellPoints = 5;

Vector crossing(const Vector& from, const Vector& to) {
    // Interpolates to the point where y reaches 0. For example, a from.y of 2 and a to.y of -2
    // give the midpoint. Callers pass only ends on opposite sides, so the divisor is nonzero.
    return from + (to - from) * (from.y / (from.y - to.y));
}

// The corners of a cell clipped at the plane: a corner below it is carried up to where
// the line from the eye through it meets the plane, which bounds the ground by the
// horizon.
int clipCell(const Vector (&corners)[4], const Vector& eye, Vector (&out)[maxCellPoints + 3]) {
    int count = 0;
    for (int index = 0; index < 4; ++index) {
        const Vector& r = corners[index];
        const Vector& e = corners[(index + 3) % 4];
        // A corner above the plane is not itself emitted; only an edge crossing into it is.
        if (r.y > 0) {
            if (e.y <= 0) out[count++] = crossing(e, r);
        } else {
            if (e.y > 0) out[count++] = crossing(e, r);
            // Each corner on or below the plane is replaced by the point where the ray from the
            // eye through it meets y = 0. Every corner can emit two points, which is why out holds
            // eight.
            out[count++] = eye + (r - eye) * (-eye.y / (r.y - eye.y));
        }
    }
    return count;
}

} // namespace

// Sizes allow five vertices and three triangles per cell, the largest fan kept by render.
PlaneRep::PlaneRep(int segmentCount)
    : segments(std::clamp(segmentCount, 1, Plane::maxSegments)),
      mesh(gx_graphics->createMesh(segments * segments * 5, segments * segments * 3, 0)),
      grid(static_cast<size_t>(segments + 1) * (segments + 1)) {}

PlaneRep::~PlaneRep() {
    // The mesh is freed only while the graphics object still exists.
    if (mesh && gx_graphics) gx_graphics->freeMesh(mesh);
}

Plane::Plane(int segments) : rep_(new PlaneRep(segments)) {}

Plane::Plane(const Plane& source) : Model(source), rep_(source.rep_) { ++rep_->references; }

Plane::~Plane() {
    // The last copy to go deletes the shared rep.
    if (--rep_->references == 0) delete rep_;
}

bool Plane::collide(const Ray& line, float radius, CollisionInfo* info, const Transform& tform) {
    const Transform toPlane = tform.inverse();
    const Vector origin = toPlane.transformPoint(line.origin);
    const Vector direction = toPlane.transformPoint(line.origin + line.direction) - origin;
    // When the sphere's lowest point reaches the plane.
    const float time = (radius - origin.y) / direction.y;
    // Written negated, so a NaN time from a direction parallel to the plane is rejected, as is a
    // hit no earlier than the one already found.
    if (!(time < info->time)) return false;
    // The cofactor matrix keeps the normal perpendicular to the plane under non-uniform scale.
    const Vector normal = tform.matrix.cofactor().transformVector({0, 1, 0}).normalized();
    return info->update(line, time, normal);
}

void Plane::render(const RenderContext& context) {
    gxMesh* mesh = rep_->mesh;
    if (!mesh) return;
    // Carries the camera's world volume into the plane's own space, where the plane is y = 0.
    const Frustum local(context.worldFrustum, getRenderTform().inverse());
    const Vector& eye = local.points[Frustum::eye];
    if (!(eye.y > 0)) return;

    const int n = rep_->segments;
    const int row = n + 1;
    std::vector<Vector>& grid = rep_->grid;
    const Vector &f4 = local.points[4], &f5 = local.points[5], &f6 = local.points[6],
                 &f7 = local.points[7];
    // Each grid row interpolates between the far top edge (4 to 5) and the far bottom edge (7 to
    // 6). With n = 2, u and v run through 0, 0.5 and 1.
    for (int i = 0; i <= n; ++i) {
        const float u = static_cast<float>(i) / n;
        const Vector a = f4 + (f5 - f4) * u;
        const Vector b = f7 + (f6 - f7) * u;
        for (int j = 0; j <= n; ++j) grid[i * row + j] = a + (b - a) * (static_cast<float>(j) / n);
    }

    static const float up[3] = {0, 1, 0};
    int vertexCount = 0, triangleCount = 0;
    mesh->lock(true);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const Vector corners[4] = {grid[i * row + j], grid[(i + 1) * row + j],
                                       grid[(i + 1) * row + j + 1], grid[i * row + j + 1]};
            Vector points[maxCellPoints + 3];
            const int count = clipCell(corners, eye, points);
            // Fewer than three points make no triangle, and cells that clip to more than five are
            // skipped to stay within the mesh's size.
            if (count < 3 || count > maxCellPoints) continue;
            for (int k = 0; k < count; ++k) {
                const float position[3] = {points[k].x, points[k].y, points[k].z};
                // Both texture coordinate sets take local x and z, so a texture repeats once per
                // unit of plane space.
                mesh->setVertex(vertexCount + k, position, up, points[k].x, points[k].z,
                                points[k].x, points[k].z);
            }
            // Each cell is a fan from its first point: five points give three triangles.
            for (int k = 1; k + 1 < count; ++k)
                mesh->setTriangle(triangleCount++, vertexCount, vertexCount + k,
                                  vertexCount + k + 1);
            vertexCount += count;
        }
    }
    mesh->unlock();
    if (vertexCount > 2) enqueue(mesh, 0, vertexCount, 0, triangleCount);
}
