/*
 * Carries the scripting commands for meshes onto Mesh: each looks its mesh up through meshOf,
 * which with debugFlag set raises an error for an entity that is not a mesh, then calls a Mesh
 * method or a free function. New meshes are placed under a parent by placeNewEntity once the
 * parent handle is resolved. The transform commands build a Transform and apply it to every
 * surface's geometry; the size and fit commands read the cached bounds.
 */
#include "scene3d/meshes/mesh_commands.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "scene3d/entities/entity.h"
#include "scene3d/geometry/rotation_matrices.h"
#include "scene3d/materials/brush.h"
#include "scene3d/materials/command_checks.h"
#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/primitives.h"
#include "scene3d/meshes/surface.h"
#include "scene3d/world/command_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float radiansPerDegree = 0.017453292f;

// "Entity does not exist", then "Entity is not a mesh".
Mesh* meshOf(int handle) {
    Entity* entity = entityOf(handle);
    Model* model = entity->getModel();
    Mesh* mesh = model ? model->getMesh() : nullptr;
    if (debugFlag() && !mesh) raiseRuntimeError("Entity is not a mesh");
    return mesh;
}

// Accepted counts run from fewest to 100: at least 2 for a sphere and 3 for a cylinder or cone,
// checked only with the debug flag.
void checkSegments(int segments, int fewest) {
    if (debugFlag() && (segments < fewest || segments > 100))
        raiseRuntimeError("Illegal number of segments");
}

Matrix diagonal(float x, float y, float z) { return {{x, 0, 0}, {0, y, 0}, {0, 0, z}}; }

Vector centre(const Box& box) { return (box.minimum + box.maximum) * 0.5f; }

} // namespace

int CreateMesh(int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    return placeNewEntity(new Mesh, parent);
}

int CreateCube(int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    return placeNewEntity(createCube(Brush()), parent);
}

int CreateSphere(int segments, int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    checkSegments(segments, 2);
    return placeNewEntity(createSphere(Brush(), segments), parent);
}

int CreateCylinder(int segments, int solid, int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    checkSegments(segments, 3);
    return placeNewEntity(createCylinder(Brush(), segments, solid != 0), parent);
}

int CreateCone(int segments, int solid, int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    checkSegments(segments, 3);
    return placeNewEntity(createCone(Brush(), segments, solid != 0), parent);
}

int CopyMesh(int meshHandle, int parentHandle) {
    Mesh* source = meshOf(meshHandle);
    Entity* parent = parentForNewEntity(parentHandle);
    // Unlike clone, which shares the rep, add copies the source's geometry into the new mesh's own
    // rep, so later edits of either do not show in the other.
    Mesh* copy = new Mesh;
    copy->add(*source);
    return placeNewEntity(copy, parent);
}

void ScaleMesh(int mesh, float xScale, float yScale, float zScale) {
    meshOf(mesh)->transform(Transform(diagonal(xScale, yScale, zScale), Vector()));
}

void RotateMesh(int mesh, float pitch, float yaw, float roll) {
    // Degrees are turned into radians, and the matrices are multiplied in the order yaw, pitch,
    // roll.
    const Matrix rotation = yawMatrix(yaw * radiansPerDegree) *
                            pitchMatrix(pitch * radiansPerDegree) *
                            rollMatrix(roll * radiansPerDegree);
    meshOf(mesh)->transform(Transform(rotation, Vector()));
}

void PositionMesh(int mesh, float x, float y, float z) {
    meshOf(mesh)->transform(Transform(Matrix(), Vector(x, y, z)));
}

// The scales that take the extents of the mesh to the wanted ones. An axis on which the
// mesh has no extent (a flat mesh, a point, no vertices) is not scaled and has no say in a
// uniform fit, which scales every axis by the smallest of the others.
Vector fitScales(const Vector& want, const Vector& have, bool uniform) {
    const float wanted[3] = {want.x, want.y, want.z}, had[3] = {have.x, have.y, have.z};
    float scales[3] = {1, 1, 1};
    float smallest = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A zero or negative extent, or a non-finite ratio, leaves the axis at 1: want (4, 4, 4)
        // and have (2, 0, 8) give (2, 1, 0.5), or 0.5 on every axis when uniform.
        const float scale = wanted[axis] / had[axis];
        if (!(had[axis] > 0) || !std::isfinite(scale)) continue;
        scales[axis] = scale;
        smallest = std::min(smallest, scale);
    }
    // When no axis had extent, smallest stays infinite and (1, 1, 1) is returned even for a
    // uniform fit.
    if (uniform && std::isfinite(smallest)) return {smallest, smallest, smallest};
    return {scales[0], scales[1], scales[2]};
}

// Lands the mesh's bounds centre on the target's centre; negative sizes work.
void FitMesh(int meshHandle, float x, float y, float z, float width, float height, float depth,
             int uniform) {
    Mesh* mesh = meshOf(meshHandle);
    Box target;
    // Two updates build the box from its corners whatever their signs: x 10 with width -4 gives 6
    // to 10.
    target.update({x, y, z});
    target.update({x + width, y + height, z + depth});
    const Box bounds = mesh->getBounds();
    const Vector scale = fitScales(target.maximum - target.minimum,
                                   bounds.maximum - bounds.minimum, uniform != 0);
    const Matrix matrix = diagonal(scale.x, scale.y, scale.z);
    // The translation lands the scaled bounds centre on the target centre: bounds x 0 to 2 fitted
    // into 10 to 14 scale by 2, which moves centre 1 to 2, and adding 10 reaches 12.
    mesh->transform(Transform(matrix, centre(target) - matrix.transformVector(centre(bounds))));
}

void FlipMesh(int mesh) { meshOf(mesh)->flip(); }

void PaintMesh(int mesh, int brush) {
    Mesh* target = meshOf(mesh);
    target->paint(*checkedBrush(brush));
}

void AddMesh(int sourceHandle, int destHandle) {
    Mesh* source = meshOf(sourceHandle);
    Mesh* dest = meshOf(destHandle);
    // Only the debug flag reports this; without it, Mesh::add returns at once for a shared rep.
    if (debugFlag() && source == dest) raiseRuntimeError("A mesh cannot be added to itself");
    dest->add(*source);
}

void UpdateNormals(int mesh) { meshOf(mesh)->updateNormals(); }

void LightMesh(int mesh, float red, float green, float blue, float range, float x, float y,
               float z) {
    // The channels arrive on a 0 to 255 scale and are multiplied so that 255 gives 1.
    lightMesh(*meshOf(mesh), Vector(x, y, z), Vector(red, green, blue) * 0.003921569f, range);
}

float MeshWidth(int mesh) {
    const Box& bounds = meshOf(mesh)->getBounds();
    return bounds.maximum.x - bounds.minimum.x;
}

float MeshHeight(int mesh) {
    const Box& bounds = meshOf(mesh)->getBounds();
    return bounds.maximum.y - bounds.minimum.y;
}

float MeshDepth(int mesh) {
    const Box& bounds = meshOf(mesh)->getBounds();
    return bounds.maximum.z - bounds.minimum.z;
}

int MeshesIntersect(int meshA, int meshB) {
    Mesh* a = meshOf(meshA);
    Mesh* b = meshOf(meshB);
    return a->intersects(*b) ? 1 : 0;
}

int CountSurfaces(int mesh) { return static_cast<int>(meshOf(mesh)->getSurfaces().size()); }

int GetSurface(int mesh, int surfaceIndex) {
    const std::vector<Surface*>& surfaces = meshOf(mesh)->getSurfaces();
    const bool inRange = surfaceIndex >= 1 && surfaceIndex <= static_cast<int>(surfaces.size());
    if (debugFlag() && !inRange) raiseRuntimeError("Surface Index out of range");
    // Indices count from 1; without the debug flag, one out of range gives handle 0.
    return inRange ? handleOf(surfaces[surfaceIndex - 1]) : 0;
}

int FindSurface(int mesh, int brush) {
    Mesh* target = meshOf(mesh);
    return handleOf(target->findSurface(*checkedBrush(brush)));
}

int CreateSurface(int mesh, int brush) {
    Mesh* target = meshOf(mesh);
    // Brush handle 0 takes a default brush and skips the check.
    if (!brush) return handleOf(target->createSurface(Brush()));
    return handleOf(target->createSurface(*checkedBrush(brush)));
}
