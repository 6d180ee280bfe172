// The level of detail of terrains: the error tree, the triangulation and the collision
// through the tree.

#include "scene3d/collision/collision.h"
#include "scene3d/geometry/rotation_matrices.h"
#include "scene3d/render/frustum.h"
#include "scene3d/terrain/terrain_rep.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace {

// A volume that holds everything, with its eye where given.
Frustum everything(const Vector& eye) {
    // A zero normal with a distance of 1 puts every point at distance 1 from every plane, so
    // nothing is culled. Only the eye point is set among the volume's points.
    Frustum volume;
    for (PlaneEq& plane : volume.planes) plane = {{0, 0, 0}, 1};
    volume.points[Frustum::eye] = eye;
    return volume;
}

using Triangle = std::array<int, 3>;

// The triangulation is read through TerrainRep's static accessors, so it holds whatever the last
// triangulate call of any TerrainRep produced. A trailing incomplete triple would be dropped.
std::vector<Triangle> triangles() {
    const std::vector<std::uint16_t>& indices = TerrainRep::triangulatedIndices();
    std::vector<Triangle> result;
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3)
        result.push_back({indices[first], indices[first + 1], indices[first + 2]});
    return result;
}

// The ordering (x first, then z) only serves std::set.
struct GridPoint {
    int x, z;
    bool operator==(const GridPoint& other) const { return x == other.x && z == other.z; }
    bool operator<(const GridPoint& other) const {
        return x != other.x ? x < other.x : z < other.z;
    }
};

// A point passes when the edge cross product is not negative for all three edges, taken in the
// order apex, v1, v2. This means points on an edge or corner count as held.
bool holds(const GridPoint& apex, const GridPoint& v1, const GridPoint& v2, const GridPoint& p) {
    const GridPoint* edges[3][2] = {{&apex, &v1}, {&v1, &v2}, {&v2, &apex}};
    for (const auto& edge : edges) {
        const GridPoint& a = *edge[0];
        const GridPoint& b = *edge[1];
        if ((p.z - a.z) * (b.x - a.x) - (p.x - a.x) * (b.z - a.z) < 0) return false;
    }
    return true;
}

// The new vertices of the bintree nodes whose triangles hold the point, to the finest level.
void splitPointsHolding(const GridPoint& p, const GridPoint& apex, const GridPoint& v1,
                        const GridPoint& v2, std::set<GridPoint>& points) {
    if (!holds(apex, v1, v2, p) || (std::abs(v1.x - v2.x) < 2 && std::abs(v1.z - v2.z) < 2)) return;
    const GridPoint m{(v1.x + v2.x) / 2, (v1.z + v2.z) / 2};
    points.insert(m);
    splitPointsHolding(p, m, v2, apex, points);
    splitPointsHolding(p, m, apex, v1, points);
}

// Vertices 0 to 3 are the terrain corners. Every later vertex was added by a split and is
// collected as a grid point.
std::set<GridPoint> splitPoints() {
    std::set<GridPoint> points;
    for (int v = 4; v < TerrainRep::triangulatedVertexCount(); ++v) {
        const TerrainVertex& vertex = TerrainRep::triangulatedVertex(v);
        points.insert({vertex.x, vertex.z});
    }
    return points;
}

// The shape of a drawn triangle in grid points.
std::array<GridPoint, 3> gridCorners(const Triangle& triangle) {
    std::array<GridPoint, 3> corners;
    for (int c = 0; c < 3; ++c) {
        const TerrainVertex& vertex = TerrainRep::triangulatedVertex(triangle[c]);
        corners[c] = {vertex.x, vertex.z};
    }
    return corners;
}

// Twice the area; positive when the triangle faces up (its corners run clockwise seen
// from above, which is how the mesh is wound).
int doubleArea(const std::array<GridPoint, 3>& c) {
    return (c[2].x - c[0].x) * (c[1].z - c[0].z) - (c[1].x - c[0].x) * (c[2].z - c[0].z);
}

// Shifts 0, 1, 4 and 8 give sides of 1, 2, 16 and 256. Each root triangle covers half the square,
// so its doubled area is the side squared.
TEST(TerrainRep, AFlatTerrainIsTwoTrianglesOfFourCorners) {
    for (int shift : {0, 1, 4, 8}) {
        SCOPED_TRACE(shift);
        TerrainRep rep(shift);
        rep.triangulate(everything({0.5f, 3, 0.5f}));
        EXPECT_EQ(TerrainRep::triangulatedVertexCount(), 4);
        const std::vector<Triangle> drawn = triangles();
        ASSERT_EQ(drawn.size(), 2u);
        const int size = 1 << shift;
        for (const Triangle& triangle : drawn)
            EXPECT_EQ(doubleArea(gridCorners(triangle)), size * size);
    }
}

// A one-cell terrain has no grid point in the middle of its hypotenuse. Its two triangles
// therefore stay whole even under a peak.
TEST(TerrainRep, ATerrainOfOneCellIsNeverSplit) {
    TerrainRep rep(0);
    rep.modify(0, 0, 1, false);
    rep.triangulate(everything({0.5f, 3, 0.5f}));
    EXPECT_EQ(TerrainRep::triangulatedVertexCount(), 4);
    EXPECT_EQ(triangles().size(), 2u);
}

// A peak in the middle: only the triangles that hold it are split (each with its partner
// across the hypotenuse, which shares the new vertex), down to the finest level.
TEST(TerrainRep, ASinglePeakSplitsOnlyTheTrianglesThatHoldIt) {
    TerrainRep rep(4);
    rep.modify(8, 8, 1, false);
    // A detail of 1000 lies far above what this 16-cell terrain can use, so only the height errors
    // limit the splitting.
    rep.setDetail(1000, false);
    rep.triangulate(everything({8, 5, 8}));
    std::set<GridPoint> holding;
    splitPointsHolding({8, 8}, {16, 0}, {16, 16}, {0, 0}, holding);
    splitPointsHolding({8, 8}, {0, 16}, {0, 0}, {16, 16}, holding);
    EXPECT_TRUE(splitPoints() == holding);
    int finestAroundPeak = 0;
    // holds is given the corners as c[0], c[2], c[1], reversing the mesh winding to match its sign
    // test. The finest triangles touching a grid point where diagonals meet number eight.
    for (const Triangle& triangle : triangles()) {
        const std::array<GridPoint, 3> c = gridCorners(triangle);
        if (holds(c[0], c[2], c[1], {8, 8})) {
            EXPECT_EQ(doubleArea(c), 1);
            ++finestAroundPeak;
        }
    }
    EXPECT_EQ(finestAroundPeak, 8);
}

// Each detail from 0 upward must draw at least that many triangles and at most the detail plus the
// overshoot. The loop stops while the overshoot still fits below the full count.
TEST(TerrainRep, SplittingStopsAtTheDetailLevel) {
    TerrainRep rep(4);
    rep.modify(8, 8, 1, false);
    rep.setDetail(1000, false);
    rep.triangulate(everything({8, 5, 8}));
    const int full = static_cast<int>(triangles().size());
    rep.setDetail(0, false);
    rep.triangulate(everything({8, 5, 8}));
    EXPECT_EQ(triangles().size(), 2u) << "no split at all";
    // The split that reaches the budget still finishes, with the splits it forces on its
    // way: two triangles for each of the tree's nine levels at most.
    const int overshoot = 2 * 9;
    for (int detail = 0; detail + overshoot < full; ++detail) {
        SCOPED_TRACE(detail);
        rep.setDetail(detail, false);
        rep.triangulate(everything({8, 5, 8}));
        const int drawn = static_cast<int>(triangles().size());
        EXPECT_LE(drawn, std::max(2, detail + overshoot));
        EXPECT_GE(drawn, detail);
    }
}

// Every vertex that a drawn triangle uses is a corner of each drawn triangle whose edge
// it lies on: no T-junction, so no crack.
void expectNoCracks() {
    const std::vector<Triangle> drawn = triangles();
    std::set<GridPoint> used;
    for (const Triangle& triangle : drawn)
        for (const GridPoint& corner : gridCorners(triangle)) used.insert(corner);
    for (const Triangle& triangle : drawn) {
        const std::array<GridPoint, 3> c = gridCorners(triangle);
        ASSERT_GT(doubleArea(c), 0);
        for (int edge = 0; edge < 3; ++edge) {
            const GridPoint& a = c[edge];
            const GridPoint& b = c[(edge + 1) % 3];
            for (const GridPoint& p : used) {
                const bool onLine = (p.z - a.z) * (b.x - a.x) == (p.x - a.x) * (b.z - a.z);
                const bool between = std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
                                     std::min(a.z, b.z) <= p.z && p.z <= std::max(a.z, b.z);
                const bool end = (p.x == a.x && p.z == a.z) || (p.x == b.x && p.z == b.z);
                EXPECT_FALSE(onLine && between && !end)
                    << "(" << p.x << ", " << p.z << ") on the edge (" << a.x << ", " << a.z << ")-("
                    << b.x << ", " << b.z << ")";
            }
        }
    }
}

// A camera over the terrain looking along +z and down.
Frustum cameraAt(const Vector& eye, float pitch) {
    const Frustum local(1, 200, 2, 1.5f);
    Transform camera;
    camera.matrix = pitchMatrix(pitch);
    camera.position = eye;
    return Frustum(local, camera);
}

// Grid points 0 to 31 are set, and point 32 is the same point as 0. The first six rounds use a
// volume that culls nothing, and the last six a real camera. The detail grows by 100 each round,
// and morphing is on in the odd rounds.
TEST(TerrainRep, RandomTerrainsHaveNoCracks) {
    std::mt19937 random(30);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TerrainRep rep(5);
        for (int z = 0; z < 32; ++z)
            for (int x = 0; x < 32; ++x)
                rep.modify(x, z, std::uniform_real_distribution<float>(0, 1)(random), false);
        rep.setDetail(50 + 100 * round, round % 2 == 1);
        const Vector eye(float(random() % 32), 3, float(random() % 32));
        if (round < 6)
            rep.triangulate(everything(eye));
        else
            rep.triangulate(cameraAt(eye, 0.3f));
        expectNoCracks();
    }
}

// The culled triangles lie outside the volume: every grid point that the camera sees lies
// in a drawn triangle.
TEST(TerrainRep, CullingKeepsEveryVisiblePoint) {
    TerrainRep rep(5);
    std::mt19937 random(7);
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x)
            rep.modify(x, z, std::uniform_real_distribution<float>(0, 1)(random), false);
    rep.setDetail(TerrainRep::maxDetail, false);
    rep.triangulate(everything({16, 2, 16}));
    const std::size_t whole = triangles().size();
    const Frustum camera = cameraAt({10, 2, 4}, 0.4f);
    rep.triangulate(camera);
    const std::vector<Triangle> drawn = triangles();
    EXPECT_LT(drawn.size(), whole);
    int seen = 0;
    for (int z = 0; z <= 32; ++z)
        for (int x = 0; x <= 32; ++x) {
            // Points at x or z = 32 read the same heights as 0 on that axis.
            const Vector p(float(x), rep.height(x, z), float(z));
            bool inside = true;
            for (const PlaneEq& plane : camera.planes) inside = inside && plane.distance(p) > 0;
            if (!inside) continue;
            ++seen;
            bool covered = false;
            for (const Triangle& triangle : drawn) {
                const std::array<GridPoint, 3> c = gridCorners(triangle);
                covered = covered || holds(c[0], c[2], c[1], {x, z});
            }
            EXPECT_TRUE(covered) << x << ", " << z;
        }
    EXPECT_GT(seen, 20);
}

// Coordinates 0 to 16 include 16, which is the same point as 0. A realtime edit keeps the error
// tree valid after every edit. A plain edit leaves it invalid until computeErrors runs. Every 25
// edits both trees are compared node by node from node 2 on.
TEST(TerrainRep, RealtimeUpdatesOfTheErrorTreeEqualARebuild) {
    std::mt19937 random(3);
    TerrainRep updated(4), rebuilt(4);
    for (int edit = 0; edit < 300; ++edit) {
        const int x = random() % 17, z = random() % 17;
        const float height = std::uniform_real_distribution<float>(0, 1)(random);
        updated.modify(x, z, height, true);
        rebuilt.modify(x, z, height, false);
        if (edit % 25 != 24) continue;
        EXPECT_TRUE(updated.isTreeValid());
        EXPECT_FALSE(rebuilt.isTreeValid());
        rebuilt.computeErrors();
        for (int node = 2; node < rebuilt.nodeCount(); ++node) {
            ASSERT_EQ(updated.errorByte(node), rebuilt.errorByte(node)) << "node " << node;
            ASSERT_EQ(updated.boundByte(node), rebuilt.boundByte(node)) << "node " << node;
        }
    }
}

// On a 2-cell grid the peak 0.5 stores byte 127. Both roots have their hypotenuse middle at (1, 1)
// with ends at height 0, so each root's error is the full 127.
TEST(TerrainRep, ErrorsAndBoundsRoundUpToBytes) {
    TerrainRep rep(1);
    rep.modify(1, 1, 0.5f, false);
    rep.computeErrors();
    // Node 2 runs from (2, 0) over the hypotenuse (2, 2)-(0, 0), whose middle is (1, 1).
    EXPECT_EQ(rep.errorByte(2), 127);
    // The stored height is 127 / 255 by a constant a little above 1 / 255, so its bound
    // rounds up to the next byte: the bound never lies below the surface.
    EXPECT_EQ(rep.boundByte(2), 128);
    EXPECT_EQ(rep.errorByte(3), 127);
}

// NaN stores 0 like a negative height, and anything above 1 stores the top byte. Coordinates wrap
// by the grid size of 8: x = 8 and x = -8 are both x = 0, and z = 13 is z = 5. 0.6 stores byte
// 153.
TEST(TerrainRep, HeightsWrapAndClamp) {
    TerrainRep rep(3);
    struct Case {
        float given;
        float stored;
    } cases[] = {{0.5f, 127 / 255.0f}, {1.01f, 1}, {7, 1}, {-0.2f, 0}, {std::nanf(""), 0}};
    for (const Case& c : cases) {
        rep.modify(2, 3, c.given, false);
        EXPECT_FLOAT_EQ(rep.height(2, 3), c.stored) << c.given;
    }
    rep.modify(8, 5, 0.6f, false);
    EXPECT_FLOAT_EQ(rep.height(0, 5), rep.height(8, 5));
    EXPECT_FLOAT_EQ(rep.height(0, 5), 153 / 255.0f);
    EXPECT_FLOAT_EQ(rep.height(-8, 13), rep.height(8, 5));
}

// Without any edits the surface is flat and the normal points straight up.
TEST(TerrainRep, NormalsFollowTheSlope) {
    TerrainRep rep(3);
    EXPECT_TRUE(near(rep.normal(4, 4), {0, 1, 0}));
    for (int z = 0; z < 8; ++z)
        for (int x = 0; x < 8; ++x) rep.modify(x, z, x / 8.0f, false);
    // A slope rising along +x by 1/8 per cell: the bytes on both sides of x = 3 are 63 and
    // 127.
    const Vector n = rep.normal(3, 4);
    EXPECT_LT(n.x, -0.1f);
    EXPECT_NEAR(n.z, 0, 1e-5f);
    EXPECT_NEAR(n.length(), 1, 1e-5f);
    EXPECT_NEAR(n.x / n.y, -32 / 255.0f, 1e-4f);
}

// With morphing off every vertex sits at its true height. With it on, a vertex's drawn y may lie
// between its midpointHeight and its true height, but never farther from the midpoint than the
// truth.
TEST(TerrainRep, MorphingBlendsTheNewestVerticesTowardsTheirEdges) {
    TerrainRep rep(5);
    std::mt19937 random(11);
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x)
            rep.modify(x, z, std::uniform_real_distribution<float>(0, 1)(random), false);
    for (bool morph : {false, true}) {
        SCOPED_TRACE(morph);
        rep.setDetail(200, morph);
        rep.triangulate(everything({16, 2, 16}));
        int moved = 0;
        const int count = TerrainRep::triangulatedVertexCount();
        for (int v = 0; v < count; ++v) {
            const TerrainVertex& vertex = TerrainRep::triangulatedVertex(v);
            const float truth = rep.height(vertex.x, vertex.z);
            if (vertex.position.y == truth) continue;
            ++moved;
            // Only ever towards the edge's middle.
            EXPECT_LE(std::fabs(vertex.position.y - vertex.midpointHeight),
                      std::fabs(truth - vertex.midpointHeight));
        }
        if (morph)
            EXPECT_GT(moved, 5);
        else
            EXPECT_EQ(moved, 0);
        if (morph) {
            // The most recently added vertex is always blended when morphing, so it never shows
            // its true height.
            const TerrainVertex& newest = TerrainRep::triangulatedVertex(count - 1);
            EXPECT_NE(newest.position.y, rep.height(newest.x, newest.z));
        }
    }
}

// A ray or sphere through the tree hits what one through every drawn triangle of the
// full-detail triangulation hits.
TEST(TerrainRep, CollisionThroughTheTreeMatchesTheFullMesh) {
    TerrainRep rep(3);
    std::mt19937 random(5);
    for (int z = 0; z < 8; ++z)
        for (int x = 0; x < 8; ++x)
            rep.modify(x, z, std::uniform_real_distribution<float>(0, 1)(random), false);
    rep.setDetail(TerrainRep::maxDetail, false);
    rep.triangulate(everything({4, 2, 4}));
    const std::vector<Triangle> drawn = triangles();
    std::vector<Vector> positions;
    for (int v = 0; v < TerrainRep::triangulatedVertexCount(); ++v)
        positions.push_back(TerrainRep::triangulatedVertex(v).position);
    std::uniform_real_distribution<float> across(-1, 9), updown(-2, 2);
    int hits = 0;
    for (int sweep = 0; sweep < 200; ++sweep) {
        const float radius = sweep % 2 ? 0.3f : 0;
        const Vector start(across(random), 2, across(random));
        const Ray ray(start, Vector(updown(random), -3, updown(random)));
        CollisionInfo tree, full;
        const bool treeHit = rep.collide(ray, radius, tree, Transform());
        bool fullHit = false;
        for (const Triangle& t : drawn)
            fullHit = full.triangleCollide(ray, radius, positions[t[0]], positions[t[1]],
                                           positions[t[2]]) ||
                      fullHit;
        ASSERT_EQ(treeHit, fullHit) << sweep;
        if (!treeHit) continue;
        ++hits;
        EXPECT_NEAR(tree.time, full.time, 1e-4f) << sweep;
    }
    EXPECT_GT(hits, 50);
}

// Grid x is (world x + 5) / 2 and grid z is (world z - 3) / 2. The ray at (7.3, 11.1) falls on
// grid (6.15, 4.05), inside the 16 cells. The one at world x = -20 falls on grid x = -7.5, off the
// grid.
TEST(TerrainRep, ARayStraightDownHitsAFlatTerrainAtItsHeight) {
    TerrainRep rep(4);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) rep.modify(x, z, 0.6f, false);
    Transform placed;
    placed.matrix = Matrix({2, 0, 0}, {0, 10, 0}, {0, 0, 2});
    placed.position = {-5, 1, 3};
    for (float radius : {0.0f, 0.5f}) {
        SCOPED_TRACE(radius);
        CollisionInfo info;
        const Ray ray(Vector(7.3f, 20, 11.1f), Vector(0, -20, 0));
        ASSERT_TRUE(rep.collide(ray, radius, info, placed));
        // 0.6 stores byte 153, scaled by 10 and raised by 1 to 7. A sphere stops its radius above
        // that.
        const float surface = 1 + 10 * (153 / 255.0f);
        EXPECT_NEAR(ray.at(info.time).y, surface + radius, 1e-4f);
        EXPECT_TRUE(near(info.normal, {0, 1, 0}));
        CollisionInfo missed;
        EXPECT_FALSE(
            rep.collide(Ray(Vector(-20, 20, 11), Vector(0, -20, 0)), radius, missed, placed));
    }
}

} // namespace
