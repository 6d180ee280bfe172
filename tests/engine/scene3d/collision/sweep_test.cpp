/*
 * Sweeps a sphere of a given radius along a ray against triangles, spheres, boxes and single edges
 * through CollisionInfo, and checks the hit time as a fraction of the ray's direction and the unit
 * contact normal. Each collide call shares one CollisionInfo that keeps the best hit so far,
 * starting at time 1 with a zero normal. A call reports a hit and overwrites the time and normal
 * only when its contact is no later than that best. The table of cases drives two passes: one from
 * a fresh info, and one with the best already just ahead of each hit. CollisionInfo::update, which
 * holds the acceptance rules, is tested on its own.
 */
#include "scene3d/collision/collision.h"
#include "scene_test_support.h"

#include <cmath>

namespace {

const float tolerance = 1e-5f;

// A floor triangle facing +y under the origin.
bool floorTriangle(CollisionInfo& info, const Ray& ray, float radius) {
    // A sweep of radius 1 straight down from y = 5 touches when the centre reaches y = 1, so t =
    // (5 - 1) / 10 = 0.4.
    return info.triangleCollide(ray, radius, {-10, 0, -10}, {-10, 0, 10}, {10, 0, 0});
}

// A triangle facing +y whose edge from (10, 0, 0) to (-10, 0, 0) lies on the x axis; the
// face lies at z >= 0.
bool edgeTriangle(CollisionInfo& info, const Ray& ray, float radius) {
    // Grazing from (0, 5, -0.5) with radius 1, contact comes where y² + 0.5² = 1, so y = √0.75 and
    // t = (5 - √0.75) / 10.
    return info.triangleCollide(ray, radius, {-10, 0, 0}, {0, 0, 10}, {10, 0, 0});
}

// Three vertices on a line: no area, no normal.
bool lineTriangle(CollisionInfo& info, const Ray& ray, float radius) {
    return info.triangleCollide(ray, radius, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0});
}

// All three vertices coincide, so every sweep at it must miss.
bool pointTriangle(CollisionInfo& info, const Ray& ray, float radius) {
    return info.triangleCollide(ray, radius, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
}

bool unitSphere(CollisionInfo& info, const Ray& ray, float radius) {
    return info.sphereCollide(ray, radius, {0, 0, 0}, 1);
}

// With a sweep radius of 0, this sphere has no size at all, so even a ray through its centre is a
// miss.
bool pointSphere(CollisionInfo& info, const Ray& ray, float radius) {
    return info.sphereCollide(ray, radius, {0, 0, 0}, 0);
}

bool cube(CollisionInfo& info, const Ray& ray, float radius) {
    // Radius 1 from above meets the top face at y = 2, giving t = 0.3. At x = 1.5 it meets the
    // edge at (1, 1) once 0.5² + (y - 1)² = 1.
    return info.boxCollide(ray, radius, Box({-1, -1, -1}, {1, 1, 1}));
}

// A box without height: a square that is hit from either side.
bool flatBox(CollisionInfo& info, const Ray& ray, float radius) {
    // Both faces lie at y = 0, so a ray of length 10 from y = ±5 meets them at t = 0.5, with a
    // normal of +y or -y.
    return info.boxCollide(ray, radius, Box({-1, 0, -1}, {1, 0, 1}));
}

struct SweepCase {
    const char* name;
    // One of the shape helpers above; all of them return the collide call's verdict.
    bool (*shape)(CollisionInfo&, const Ray&, float);
    Vector from, direction;
    float radius;
    // Whether the sweep should report a hit. Time and normal are checked only when it does.
    bool hits;
    // Of a hit; a miss leaves the fresh values.
    float time = 1;
    Vector normal = Vector();
};

// Exact contact distances for off-centre sphere, edge and corner hits, used in the expected times
// and normals below.
const float root3 = std::sqrt(3.0f), root075 = std::sqrt(0.75f), root05 = std::sqrt(0.5f);

// Off centre at x = 1, two radii of 1 touch where 1 + y² = 4, so y = √3 and the normal is (0.5,
// √3/2, 0). A start 0.0005 short of touching is still a hit at t = -0.0005, but one that already
// overlaps by 0.5 is not.
const SweepCase sweeps[] = {
    {"face, radius 1", floorTriangle, {0, 5, 0}, {0, -10, 0}, 1, true, 0.4f, {0, 1, 0}},
    {"face, radius 0 is a ray", floorTriangle, {0, 5, 0}, {0, -10, 0}, 0, true, 0.5f, {0, 1, 0}},
    {"face, slanted ray", floorTriangle, {-4, 5, 1}, {8, -10, -2}, 0, true, 0.5f, {0, 1, 0}},
    {"back face, radius 1", floorTriangle, {0, -5, 0}, {0, 10, 0}, 1, false},
    {"back face, radius 0", floorTriangle, {0, -5, 0}, {0, 10, 0}, 0, false},
    {"back face, radius 20", floorTriangle, {0, -5, 0}, {0, 10, 0}, 20, false},
    {"sweep parallel to the face", floorTriangle, {-20, 0.5f, 0}, {40, 0, 0}, 1, false},
    {"sweep ends short of the face", floorTriangle, {0, 5, 0}, {0, -3.5f, 0}, 1, false},
    {"grazing edge",
     edgeTriangle,
     {0, 5, -0.5f},
     {0, -10, 0},
     1,
     true,
     (5 - root075) / 10,
     {0, root075, -0.5f}},
    {"beside the edge beyond the radius", edgeTriangle, {0, 5, -1.5f}, {0, -10, 0}, 1, false},
    {"beside the edge, radius 0", edgeTriangle, {0, 5, -0.5f}, {0, -10, 0}, 0, false},
    {"corner",
     edgeTriangle,
     {10.5f, 5, -0.5f},
     {0, -10, 0},
     1,
     true,
     (5 - root05) / 10,
     {0.5f, root05, -0.5f}},
    {"no area: a line", lineTriangle, {0, 5, 0}, {0, -10, 0}, 1, false},
    {"no area: a point", pointTriangle, {0, 5, 0}, {0, -10, 0}, 1, false},
    {"zero-length sweep on a face", floorTriangle, {0, 0.5f, 0}, {0, 0, 0}, 1, false},

    {"sphere, radius 1", unitSphere, {0, 5, 0}, {0, -10, 0}, 1, true, 0.3f, {0, 1, 0}},
    {"sphere, radius 0", unitSphere, {0, 5, 0}, {0, -10, 0}, 0, true, 0.4f, {0, 1, 0}},
    {"sphere, off centre",
     unitSphere,
     {1, 5, 0},
     {0, -10, 0},
     1,
     true,
     (5 - root3) / 10,
     {0.5f, root3 / 2, 0}},
    {"sphere passed beside", unitSphere, {3, 5, 0}, {0, -10, 0}, 1, false},
    {"sphere behind the sweep", unitSphere, {0, 5, 0}, {0, 10, 0}, 1, false},
    {"spheres overlapping at the start", unitSphere, {0, 1.5f, 0}, {0, -1, 0}, 1, false},
    {"spheres touching within 0.001",
     unitSphere,
     {0, 1.9995f, 0},
     {0, -1, 0},
     1,
     true,
     -0.0005f,
     {0, 1, 0}},
    {"zero-length sweep at a sphere", unitSphere, {0, 1.5f, 0}, {0, 0, 0}, 1, false},
    {"ray dead centre through a point", pointSphere, {0, 5, 0}, {0, -10, 0}, 0, false},

    {"box entry face, ray from above", cube, {0, 5, 0}, {0, -10, 0}, 0, true, 0.4f, {0, 1, 0}},
    {"box entry face, ray from +x", cube, {5, 0.5f, 0.2f}, {-10, 0, 0}, 0, true, 0.4f, {1, 0, 0}},
    {"box entry face, ray from -x", cube, {-5, 0.2f, 0.3f}, {10, 0, 0}, 0, true, 0.4f, {-1, 0, 0}},
    {"box entry face, ray from -y", cube, {0.2f, -5, 0.3f}, {0, 10, 0}, 0, true, 0.4f, {0, -1, 0}},
    {"box entry face, ray from +z", cube, {0.2f, 0.3f, 5}, {0, 0, -10}, 0, true, 0.4f, {0, 0, 1}},
    {"box entry face, ray from -z", cube, {0.2f, 0.3f, -5}, {0, 0, 10}, 0, true, 0.4f, {0, 0, -1}},
    {"box entry face, slanted ray", cube, {5, 3, 0}, {-10, -4, 0}, 0, true, 0.5f, {0, 1, 0}},
    {"box face, radius 1", cube, {0, 5, 0}, {0, -10, 0}, 1, true, 0.3f, {0, 1, 0}},
    {"box edge, radius 1",
     cube,
     {1.5f, 5, 0},
     {0, -10, 0},
     1,
     true,
     (5 - 1 - root075) / 10,
     {0.5f, root075, 0}},
    {"box corner, radius 1",
     cube,
     {1.5f, 5, 1.5f},
     {0, -10, 0},
     1,
     true,
     (4 - root05) / 10,
     {0.5f, root05, 0.5f}},
    {"box missed", cube, {5, 5, 5}, {0, -10, 0}, 1, false},
    {"ray from inside the box", cube, {0, 0, 0}, {0, 10, 0}, 0, false},
    {"zero-length sweep at a box", cube, {0, 1.5f, 0}, {0, 0, 0}, 1, false},
    {"flat box from above", flatBox, {0, 5, 0}, {0, -10, 0}, 0, true, 0.5f, {0, 1, 0}},
    {"flat box from below", flatBox, {0, -5, 0}, {0, 10, 0}, 0, true, 0.5f, {0, -1, 0}},
};

TEST(Sweep, MeetsEachShapeAtItsFirstContact) {
    for (const SweepCase& c : sweeps) {
        // A fresh info each time, so no earlier case's best hit can block this one.
        CollisionInfo info;
        const bool hit = c.shape(info, Ray(c.from, c.direction), c.radius);
        EXPECT_EQ(hit, c.hits) << c.name;
        if (c.hits) {
            EXPECT_NEAR(info.time, c.time, tolerance) << c.name;
            EXPECT_TRUE(near(info.normal, c.normal, tolerance)) << c.name;
            // Whatever the shape, the normal must come out normalized.
            EXPECT_NEAR(info.normal.length(), 1, tolerance) << c.name;
        } else {
            // A miss must leave the fresh values exactly as they were, not just close to them.
            EXPECT_EQ(info.time, 1) << c.name;
            EXPECT_TRUE(near(info.normal, {0, 0, 0}, 0)) << c.name;
        }
        // Shape collisions never record a polygon, so these stay as a fresh info has them.
        EXPECT_EQ(info.surface, nullptr) << c.name;
        EXPECT_EQ(info.triangle, CollisionInfo::noTriangle) << c.name;
    }
}

TEST(Sweep, NeverMeetsAShapeBeyondTheBestHitSoFar) {
    for (const SweepCase& c : sweeps) {
        if (!c.hits) continue;
        CollisionInfo info;
        // A best hit 0.01 earlier than each case's own contact, so every case must now refuse.
        info.time = c.time - 0.01f;
        // A normal no hit would give, so any overwrite shows.
        info.normal = {7, 8, 9};
        EXPECT_FALSE(c.shape(info, Ray(c.from, c.direction), c.radius)) << c.name;
        EXPECT_FLOAT_EQ(info.time, c.time - 0.01f) << c.name;
        EXPECT_TRUE(near(info.normal, {7, 8, 9}, 0)) << c.name;
    }
}

TEST(Sweep, GrazingAnEdgeGivesANormalFromTheEdgeToTheCentre) {
    // Sweeps beside the edge on the x axis at several offsets and slants.
    const Vector starts[] = {{0, 5, -0.3f}, {3, 4, -0.9f}, {-2, 2, -0.6f}};
    const Vector directions[] = {{0, -10, 0}, {1, -8, 0.2f}, {-1, -6, 0}};
    for (const Vector& start : starts) {
        for (const Vector& direction : directions) {
            CollisionInfo info;
            const Ray ray(start, direction);
            ASSERT_TRUE(edgeTriangle(info, ray, 1)) << start << direction;
            // The centre of the swept sphere at the moment of contact.
            const Vector centre = ray.at(info.time);
            // The edge runs along the x axis, so its nearest point to the centre has the same x
            // and y = z = 0.
            const Vector onEdge(centre.x, 0, 0);
            EXPECT_TRUE(near(info.normal, (centre - onEdge).normalized(), 1e-4f));
            EXPECT_NEAR(info.normal.x, 0, 1e-6f) << "perpendicular to the edge";
            // At contact the centre lies exactly one radius from the edge.
            EXPECT_NEAR(centre.distance(onEdge), 1, 1e-4f) << "touching, not inside";
        }
    }
}

TEST(Sweep, AlongAnEdgeNeverMeetsItsCylinder) {
    // The edge from (0, 0, 0) to (10, 0, 0) of a face facing +y; the side plane faces +z.
    const Vector a(0, 0, 0), b(10, 0, 0), face(0, 1, 0), side(0, 0, 1);
    // Runs parallel to the edge, 0.5 from it and so inside the radius. Moving along the cylinder's
    // axis never enters it, and time stays 1.
    const Ray along({-5, 0.5f, 0}, {20, 0, 0});
    CollisionInfo info;
    EXPECT_FALSE(info.edgeCollide(a, b, face, side, along, 1));
    EXPECT_EQ(info.time, 1);
    // Straight down across the edge, contact at y = 1 gives t = (5 - 1) / 10 = 0.4.
    const Ray across({5, 5, 0}, {0, -10, 0});
    EXPECT_TRUE(info.edgeCollide(a, b, face, side, across, 1));
    EXPECT_NEAR(info.time, 0.4f, tolerance);
    // With both ends at a, the edge has no direction, so nothing can be met.
    EXPECT_FALSE(info.edgeCollide(a, a, face, side, across, 1)) << "an edge without length";
}

TEST(Sweep, TheNearerOfTwoShapesWins) {
    const Ray ray({0, 5, 0}, {0, -10, 0});
    CollisionInfo info;
    // The floor is hit at 0.4. The sphere, touched at 0.3, then replaces it, and the floor's 0.4
    // is refused as later.
    EXPECT_TRUE(floorTriangle(info, ray, 1));
    EXPECT_TRUE(unitSphere(info, ray, 1)) << "nearer";
    EXPECT_FALSE(floorTriangle(info, ray, 1)) << "farther";
    EXPECT_NEAR(info.time, 0.3f, tolerance);
}

struct UpdateCase {
    const char* name;
    float time;
    Vector normal;
    bool accepted;
};

// Acceptance needs a time no later than the best (a tie counts) and a normal with a negative dot
// product against the motion. Slanted (0.6, 0.8, 0) gives -0.8, so it is accepted, while 0 or +1
// are refused. Starts behind the contact are allowed by 0.0005 but not by 0.002, and NaN or minus
// infinity in the time or normal are refused.
TEST(CollisionInfoUpdate, AcceptsOnlyFrontFacingHitsNoLaterThanTheBest) {
    const float nan = std::nan("");
    // The sweep runs down along -y; the best hit so far is at 0.5.
    const UpdateCase cases[] = {
        {"earlier", 0.25f, {0, 1, 0}, true},
        {"as early as the best", 0.5f, {0, 1, 0}, true},
        {"later", 0.5001f, {0, 1, 0}, false},
        {"normal across the motion", 0.25f, {1, 0, 0}, false},
        {"normal along the motion", 0.25f, {0, -1, 0}, false},
        {"slanted normal facing the motion", 0.25f, {0.6f, 0.8f, 0}, true},
        {"start behind the contact plane by 0.0005", -0.0005f, {0, 1, 0}, true},
        {"start behind the contact plane by 0.002", -0.002f, {0, 1, 0}, false},
        {"time not a number", nan, {0, 1, 0}, false},
        {"normal not a number", 0.25f, {nan, nan, nan}, false},
        {"time minus infinity", -INFINITY, {0, 1, 0}, false},
    };
    // A direction of length 1, so the times in the cases are distances along -y.
    const Ray ray({0, 1, 0}, {0, -1, 0});
    for (const UpdateCase& c : cases) {
        CollisionInfo info;
        info.time = 0.5f;
        // A normal no case uses, so a refused update shows up as this value left in place.
        info.normal = {0, 0, 1};
        EXPECT_EQ(info.update(ray, c.time, c.normal), c.accepted) << c.name;
        EXPECT_EQ(info.time, c.accepted ? c.time : 0.5f) << c.name;
        EXPECT_TRUE(near(info.normal, c.accepted ? c.normal : Vector(0, 0, 1), 0)) << c.name;
    }
}

TEST(CollisionInfoUpdate, AnAcceptedHitClearsTheSurfaceAndTriangleOfAnEarlierOne) {
    char marker = 0;
    Surface* const surface = reinterpret_cast<Surface*>(&marker);
    const Ray ray({0, 5, 0}, {0, -10, 0});
    CollisionInfo info;
    info.surface = surface;
    info.triangle = 7;
    // Passing at √50 from the sphere's centre, farther than the two radii, misses and touches
    // neither field.
    EXPECT_FALSE(unitSphere(info, {{5, 5, 5}, {0, -10, 0}}, 1));
    EXPECT_EQ(info.surface, surface) << "a miss leaves the best hit as it was";
    EXPECT_EQ(info.triangle, 7);
    // The cube's hit at 0.3 beats the fresh best of 1, and accepting it resets the polygon fields.
    EXPECT_TRUE(cube(info, ray, 1));
    EXPECT_EQ(info.surface, nullptr) << "a box hit is no polygon hit";
    EXPECT_EQ(info.triangle, CollisionInfo::noTriangle);
}

TEST(CollisionInfoUpdate, AFreshInfoIsNoHitAtTheEndOfTheSweep) {
    const CollisionInfo info;
    EXPECT_EQ(info.time, 1);
    EXPECT_TRUE(near(info.normal, {0, 0, 0}, 0));
    EXPECT_EQ(info.surface, nullptr);
    // Test 161 compares fresh infos with noTriangle, which ties that constant to this value.
    EXPECT_EQ(info.triangle, 65535);
}

} // namespace
