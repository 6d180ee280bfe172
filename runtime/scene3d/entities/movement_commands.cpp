#include "scene3d/entities/movement_commands.h"

#include "core/boundary/object_handle.h"
#include "scene3d/entities/entity.h"
#include "scene3d/entities/scene_object.h"
#include "scene3d/geometry/matrix.h"
#include "scene3d/geometry/quat.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene3d/geometry/transform.h"
#include "scene3d/world/command_frame.h"

#include <cmath>

namespace {

constexpr float toRadians = 0.017453292f;
constexpr float toDegrees = 57.29578f;
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;

Quat rotationInDegrees(float pitch, float yaw, float roll) {
    return rotationQuat(pitch * toRadians, yaw * toRadians, roll * toRadians);
}

// An entity handle where 0 stands for the world; checked unless it is 0.
Entity* spaceOf(int handle) {
    Entity* entity = objectOfHandle<Entity>(handle);
    if (entity) checkEntityExists(entity);
    return entity;
}

Vector positionOf(int entityHandle, int global) {
    Entity* entity = entityOf(entityHandle);
    return global ? entity->getWorldPosition() : entity->getLocalPosition();
}

// The world rotation is the product of the local rotations up the chain.
Quat rotationOf(int entityHandle, int global) {
    Entity* entity = entityOf(entityHandle);
    return global ? entity->getWorldRotation() : entity->getLocalRotation();
}

// A difference of angles in radians into [-pi, pi), then in degrees.
float wrappedDegrees(float difference) {
    if (difference < -pi)
        difference += twoPi;
    else if (difference >= pi)
        difference -= twoPi;
    return difference * toDegrees;
}

// The angle above the horizontal plane.
float elevation(const Vector& v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)); }

// The k axis of the source's world matrix and the way from the source to the destination.
struct Heading {
    Vector k;
    Vector toDestination;
};

Heading headingOf(int source, int destination) {
    Entity* from = objectOfHandle<Entity>(source);
    Entity* to = objectOfHandle<Entity>(destination);
    return {from->getWorldTform().matrix.k, to->getWorldPosition() - from->getWorldPosition()};
}

} // namespace

void PositionEntity(int entityHandle, float x, float y, float z, int global) {
    Entity* entity = entityOf(entityHandle);
    if (global)
        entity->setWorldPosition({x, y, z});
    else
        entity->setLocalPosition({x, y, z});
}

// The entity's own rotation plays no part.
void TranslateEntity(int entityHandle, float x, float y, float z, int global) {
    Entity* entity = entityOf(entityHandle);
    if (global)
        entity->setWorldPosition(entity->getWorldPosition() + Vector(x, y, z));
    else
        entity->setLocalPosition(entity->getLocalPosition() + Vector(x, y, z));
}

// Along the entity's own axes, in its parent's units: the move is turned by the local
// rotation but not scaled by the entity's own scale.
void MoveEntity(int entityHandle, float x, float y, float z) {
    Entity* entity = entityOf(entityHandle);
    const Quat& q = entity->getLocalRotation();
    const Vector step = (q * Quat(0, Vector(x, y, z)) * q.conjugate()).vectorPart();
    entity->setLocalPosition(entity->getLocalPosition() + step);
}

void ScaleEntity(int entityHandle, float x, float y, float z, int global) {
    Entity* entity = entityOf(entityHandle);
    if (global)
        entity->setWorldScale({x, y, z});
    else
        entity->setLocalScale({x, y, z});
}

void RotateEntity(int entityHandle, float pitch, float yaw, float roll, int global) {
    Entity* entity = entityOf(entityHandle);
    const Quat rotation = rotationInDegrees(pitch, yaw, roll);
    if (global)
        entity->setWorldRotation(rotation);
    else
        entity->setLocalRotation(rotation);
}

// Globally a turn about the world's axes; locally about the entity's own, so a pitch
// turns about its current x axis.
void TurnEntity(int entityHandle, float pitch, float yaw, float roll, int global) {
    Entity* entity = entityOf(entityHandle);
    const Quat turn = rotationInDegrees(pitch, yaw, roll);
    if (global)
        entity->setWorldRotation((turn * entity->getWorldRotation()).normalized());
    else
        entity->setLocalRotation(entity->getLocalRotation() * turn);
}

// The entity's k axis points at the target; a target at the entity's own place gives
// pitch and yaw 0.
void PointEntity(int entityHandle, int targetHandle, float roll) {
    Entity* entity = entityOf(entityHandle);
    Entity* target = entityOf(targetHandle);
    const Vector way = target->getWorldPosition() - entity->getWorldPosition();
    entity->setWorldRotation(rotationQuat(vectorPitch(way), vectorYaw(way), roll * toRadians));
}

// Turns one of the entity's axes (1 i, 2 j, any other k) toward the vector by the fraction
// rate of the angle between them: rate 1 aligns it, above 1 turns past.
void AlignToVector(int entityHandle, float x, float y, float z, int axis, float rate) {
    Entity* entity = objectOfHandle<Entity>(entityHandle);
    Vector wanted(x, y, z);
    if (wanted.length() <= 1e-6f) return;
    wanted.normalize();
    const Quat world = entity->getWorldRotation();
    const Matrix axes(world);
    const Vector& aligned = axis == 1 ? axes.i : axis == 2 ? axes.j : axes.k;
    const float cosine = wanted.dot(aligned);
    if (cosine >= 0.999999f) return;
    Vector pivot;
    float angle;
    if (cosine <= -0.999999f) {
        // Opposite: any perpendicular axis turns it; the next of the entity's own.
        pivot = axis == 1 ? axes.j : axis == 2 ? axes.k : axes.i;
        angle = rate * pi;
    } else {
        pivot = wanted.cross(aligned).normalized();
        angle = rate * std::acos(cosine);
    }
    const Quat turn(std::cos(angle / 2), pivot * std::sin(angle / 2));
    entity->setWorldRotation(turn * world);
}

void ResetEntity(int entityHandle) { checkObject(entityOf(entityHandle))->reset(); }

float EntityX(int entity, int global) { return positionOf(entity, global).x; }
float EntityY(int entity, int global) { return positionOf(entity, global).y; }
float EntityZ(int entity, int global) { return positionOf(entity, global).z; }

float EntityPitch(int entity, int global) {
    return quatPitch(rotationOf(entity, global)) * toDegrees;
}
float EntityYaw(int entity, int global) { return quatYaw(rotationOf(entity, global)) * toDegrees; }
float EntityRoll(int entity, int global) {
    return quatRoll(rotationOf(entity, global)) * toDegrees;
}

// Rows 0 to 2 are the world matrix's i, j, k, any higher row its position; columns 0 to
// 2 are x, y, z. A negative row or a column outside 0 to 2 names nothing there: 0.
float GetMatElement(int entityHandle, int row, int column) {
    const Transform& world = entityOf(entityHandle)->getWorldTform();
    if (row < 0 || column < 0 || column > 2) return 0;
    const Vector& line = row == 0   ? world.matrix.i
                         : row == 1 ? world.matrix.j
                         : row == 2 ? world.matrix.k
                                    : world.position;
    return column == 0 ? line.x : column == 1 ? line.y : line.z;
}

float EntityDistance(int source, int destination) {
    Entity* from = entityOf(source);
    Entity* to = entityOf(destination);
    return from->getWorldPosition().distance(to->getWorldPosition());
}

float VectorYaw(float x, float y, float z) { return vectorYaw({x, y, z}) * toDegrees; }
float VectorPitch(float x, float y, float z) { return vectorPitch({x, y, z}) * toDegrees; }

// How far the source must turn to face the destination.
float DeltaYaw(int source, int destination) {
    const Heading h = headingOf(source, destination);
    return wrappedDegrees(std::atan2(h.k.x, h.k.z) -
                          std::atan2(h.toDestination.x, h.toDestination.z));
}

float DeltaPitch(int source, int destination) {
    const Heading h = headingOf(source, destination);
    return wrappedDegrees(elevation(h.k) - elevation(h.toDestination));
}

void TFormPoint(float x, float y, float z, int source, int destination) {
    Entity* from = spaceOf(source);
    Entity* to = spaceOf(destination);
    Vector p(x, y, z);
    if (from) p = from->getWorldTform().transformPoint(p);
    if (to) p = to->getWorldTform().inverse().transformPoint(p);
    tformedPoint = p;
}

void TFormVector(float x, float y, float z, int source, int destination) {
    Entity* from = spaceOf(source);
    Entity* to = spaceOf(destination);
    Vector v(x, y, z);
    if (from) v = from->getWorldTform().matrix.transformVector(v);
    if (to) v = to->getWorldTform().matrix.inverse().transformVector(v);
    tformedPoint = v;
}

// Normals go through the cofactor matrices, so they stay perpendicular to surfaces
// under non-uniform scale.
void TFormNormal(float x, float y, float z, int source, int destination) {
    Entity* from = spaceOf(source);
    Entity* to = spaceOf(destination);
    Vector n(x, y, z);
    if (from) n = from->getWorldTform().matrix.cofactor().transformVector(n);
    if (to) n = to->getWorldTform().matrix.inverse().cofactor().transformVector(n);
    tformedPoint = n.normalized();
}

float TFormedX() { return tformedPoint.x; }
float TFormedY() { return tformedPoint.y; }
float TFormedZ() { return tformedPoint.z; }
