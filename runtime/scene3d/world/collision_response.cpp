#include "scene3d/entities/scene_object.h"
#include "scene3d/geometry/plane_eq.h"
#include "scene3d/world/world.h"

#include <cmath>

namespace {

// How near a move must come to none to count as none, and a slide to none to end.
constexpr float stillness = 0.000001f;
// How far a stopped sphere stays off what it hit, so that the next sweep starts in front.
constexpr float clearance = 0.001f;
// Planes whose normals agree this closely make no crease to follow.
constexpr float parallelPlanes = 0.999999f;
// A sweep that hits this often in one step is caught in a corner it cannot leave.
constexpr int hitLimit = 10;

bool isStill(const Vector& move) {
    return std::fabs(move.x) <= stillness && std::fabs(move.y) <= stillness &&
           std::fabs(move.z) <= stillness;
}

bool sameCoordinates(const Vector& a, const Vector& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

float horizontalLength(const Vector& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The axes of the Transform without their scale: a box is tested in unscaled space.
Matrix unscaled(const Matrix& m) { return {m.i.normalized(), m.j.normalized(), m.k.normalized()}; }

// The end of a slide along the crease of two planes: the end carried onto the line where
// they meet.
Vector alongCrease(const PlaneEq& first, const PlaneEq& second, const Vector& end) {
    const Vector v = second.n.cross(first.n).normalized();
    const Vector onSecond = second.n * -second.d;
    const Vector q = first.intersect(Ray(onSecond, second.n.cross(v)));
    return q + v * (v.dot(end - q) / v.dot(v));
}

} // namespace

bool World::hitTest(const Ray& ray, float radius, SceneObject* object, const Transform& tform,
                    int method, CollisionInfo& info) {
    switch (method) {
    case 1: return info.sphereCollide(ray, radius, tform.position, object->getRadius().x);
    case 2: return object->collide(ray, radius, &info, tform);
    case 3: {
        const Matrix axes = unscaled(tform.matrix);
        const Matrix toLocal = axes.transpose();
        const Ray local(toLocal.transformVector(ray.origin - tform.position),
                        toLocal.transformVector(ray.direction));
        if (!info.boxCollide(local, radius, object->getBox())) return false;
        info.normal = axes.transformVector(info.normal);
        return true;
    }
    default: return false;
    }
}

// The object is swept as a sphere of its x radius in a space squashed in y by x / y
// radius, where its ellipsoid is that sphere; each hit stops it just in front of what it
// hit and, by the rule's response, ends the sweep or slides the rest of the move along
// the hit plane (along the crease of two planes met in turn).
void World::collide(SceneObject* object) {
    Vector start = object->getPreviousTform().position;
    Vector end = object->getWorldPosition();
    if (isStill(end - start)) {
        if (!sameCoordinates(start, end)) object->setWorldPosition(start);
        return;
    }

    const float radius = object->getRadius().x;
    const float k = radius / object->getRadius().y;
    const bool squashed = object->getRadius().x != object->getRadius().y;
    const Transform squash(Matrix({1, 0, 0}, {0, k, 0}, {0, 0, 1}), Vector());
    const float yScale = squashed ? k : 1;

    const Vector stepStart = start;
    start.y *= yScale;
    end.y *= yScale;
    const Vector direction0 = end - start;
    float remaining = direction0.length();
    float remainingHorizontal = horizontalLength(direction0);
    PlaneEq planes[2];
    int planeCount = 0;
    int hits = 0;

    const std::vector<CollisionRule>& rules = ruleLists_[object->getCollisionType()];
    for (;;) {
        CollisionInfo info;
        const Ray ray(start, end - start);
        SceneObject* hitObject = nullptr;
        const CollisionRule* hitRule = nullptr;
        for (const CollisionRule& rule : rules) {
            for (SceneObject* other : objectLists_[rule.destinationType]) {
                if (other == object) continue;
                const Transform& previous = other->getPreviousTform();
                if (hitTest(ray, radius, other, squashed ? squash * previous : previous,
                            rule.method, info)) {
                    hitObject = other;
                    hitRule = &rule;
                }
            }
        }
        if (!hitObject) break;

        if (++hits == hitLimit) {
            object->setWorldPosition(stepStart);
            return;
        }

        const Vector& n = info.normal;
        Vector contact = ray.at(info.time) - n * radius;
        contact.y /= yScale;
        newCollision(object, hitObject, contact, info);
        newCollision(hitObject, object, contact, info);

        const PlaneEq plane(n, -n.dot(ray.at(info.time)) - clearance);
        const float stopTime = -plane.distance(ray.origin) / n.dot(ray.direction);
        if (stopTime > 0) {
            start = ray.at(stopTime);
            remaining *= 1 - stopTime;
            remainingHorizontal *= 1 - stopTime;
        }

        if (hitRule->response == 1) {
            end = start;
            break;
        }

        const Vector projected = plane.nearest(end);
        if (planeCount == 0) {
            end = projected;
        } else if (planeCount == 1) {
            if (planes[0].distance(projected) >= 0) {
                end = projected;
                planeCount = 0;
            } else if (std::fabs(planes[0].n.dot(n)) >= parallelPlanes) {
                object->setWorldPosition(stepStart);
                return;
            } else {
                end = alongCrease(planes[0], plane, end);
            }
        } else {
            if (planes[0].distance(projected) < 0 || planes[1].distance(projected) < 0) {
                end = start;
                break;
            }
            end = projected;
            planeCount = 0;
        }

        Vector move = end - start;
        if (direction0.dot(move) <= 0) {
            end = start;
            break;
        }
        if (hitRule->response == 2) {
            const float length = move.length();
            if (length <= stillness) {
                end = start;
                break;
            }
            if (length > remaining) move = move * (remaining / length);
        } else if (hitRule->response == 3) {
            const float length = horizontalLength(move);
            if (length <= stillness) {
                end = start;
                break;
            }
            if (length > remainingHorizontal) move = move * (remainingHorizontal / length);
        }
        end = start + move;
        planes[planeCount++] = plane;
    }

    if (hits == 0) return;
    end.y /= yScale;
    object->setWorldPosition(end);
}
