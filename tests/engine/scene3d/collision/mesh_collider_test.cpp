/*
 * Tests a collider that builds a bounding-box tree over a mesh's triangles, sweeps spheres along
 * rays against it under a transform, and tests two such meshes for crossing triangles. A small
 * Mesh builder gives every triangle three vertices of its own plus its position within its
 * surface, and each test turns such a mesh into a MeshCollider. The tree tests check leaf sizes,
 * split axis and order, node boxes, and how vertices that are not numbers or indices out of range
 * are handled. The sweep and crossing tests read the hit's time, normal, surface and triangle, and
 * two global counters of leaf triangles reached and leaf pairs compared, which tests clear before
 * they read them.
 */
#include "scene3d/collision/collision.h"
#include "scene3d/collision/mesh_tree.h"
#include "scene3d/collision/triangle_intersect.h"
#include "scene3d/geometry/rotation_angles.h"
#include "scene_test_support.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace {

// Allowed error when comparing hit times, which come from division and square roots.
const float tolerance = 1e-5f;

// Distinct surface handles; collision only hands them on.
char surfaceMarkers[2];
// The two pointers differ only because they point at different array elements; the tests compare
// them only for equality.
Surface* const surfaceA = reinterpret_cast<Surface*>(&surfaceMarkers[0]);
Surface* const surfaceB = reinterpret_cast<Surface*>(&surfaceMarkers[1]);

// Triangles as a mesh hands them to its collider, each naming its own three vertices.
struct Mesh {
    // Grows by exactly three per add, since no vertex is shared between triangles.
    std::vector<Vector> vertices;
    std::vector<MeshCollider::Triangle> triangles;

    // The triangle's third field counts the earlier triangles of the same surface, so adding A, B,
    // A gives indices 0, 0 and 1; a hit reports this number as its triangle.
    void add(const Vector& v0, const Vector& v1, const Vector& v2, Surface* surface = surfaceA) {
        const int first = static_cast<int>(vertices.size());
        int index = 0;
        for (const MeshCollider::Triangle& t : triangles)
            if (t.surface == surface) ++index;
        // The new triangle's vertex indices are first, first + 1 and first + 2, the three vertices
        // appended here.
        vertices.insert(vertices.end(), {v0, v1, v2});
        triangles.push_back({surface, {first, first + 1, first + 2}, index});
    }

    // A square of cells x cells from corner along u and v, each cell two triangles facing
    // u x v.
    void square(const Vector& corner, const Vector& u, const Vector& v, int cells,
                Surface* surface = surfaceA) {
        // Cell (a, b) sits at corner + u a / cells + v b / cells, and with a outer and b inner its
        // two triangles are the 2 (cells a + b)-th and the next one of this call; with cells 2
        // cell (1, 0) gives the fifth and sixth.
        for (int a = 0; a < cells; ++a) {
            for (int b = 0; b < cells; ++b) {
                const Vector p00 = corner + u * (float(a) / cells) + v * (float(b) / cells);
                const Vector p10 = p00 + u / float(cells), p01 = p00 + v / float(cells);
                const Vector p11 = p10 + v / float(cells);
                // Both triangles wind p00 to p10 to p11 to p01, the order that gives them the
                // normal u x v.
                add(p00, p10, p11, surface);
                add(p00, p11, p01, surface);
            }
        }
    }

    // The cube from (-1, -1, -1) to (1, 1, 1), faces outward.
    void cube(int cells) {
        // Each face pairs its two edge vectors so that their cross product points out, for example
        // y x z = +x on the x = 1 face and z x y = -x on the x = -1 face; cube(n) adds 12 n
        // squared triangles.
        const Vector x(2, 0, 0), y(0, 2, 0), z(0, 0, 2);
        square({1, -1, -1}, y, z, cells);
        square({-1, -1, -1}, z, y, cells);
        square({-1, 1, -1}, z, x, cells);
        square({-1, -1, -1}, x, z, cells);
        square({-1, -1, 1}, x, y, cells);
        square({-1, -1, -1}, y, x, cells);
    }

    // Builds a new collider from the current vertices and triangles each time it is called.
    MeshCollider collider() const { return MeshCollider(vertices, triangles); }
};

// Triangle k covers x from k to k + 1 and z from 0 to 1 on the floor y = 0.
Mesh strips(int count) {
    Mesh mesh;
    // Triangle k has vertices (k, 0, 0), (k, 0, 1) and (k + 1, 0, 0), so its centre's x is k + 1/3
    // and the triangles come in order along x.
    for (int k = 0; k < count; ++k) mesh.add({float(k), 0, 0}, {float(k), 0, 1}, {k + 1.0f, 0, 0});
    return mesh;
}

// Sizes in the order leaves() gives, which another test below checks is depth first, left before
// right.
std::vector<int> leafSizes(const MeshCollider& collider) {
    std::vector<int> sizes;
    for (const MeshTreeNode* leaf : collider.leaves())
        sizes.push_back(static_cast<int>(leaf->triangles.size()));
    return sizes;
}

// The leaves found by walking the tree depth first, left before right.
std::vector<const MeshTreeNode*> walkLeaves(const MeshTreeNode& node) {
    // A node that is not a leaf is expected to have both children.
    if (node.isLeaf()) return {&node};
    std::vector<const MeshTreeNode*> leaves = walkLeaves(*node.left);
    const std::vector<const MeshTreeNode*> right = walkLeaves(*node.right);
    leaves.insert(leaves.end(), right.begin(), right.end());
    return leaves;
}

// Each node's box is the bounds of its triangles' own boxes, less the empty ones (of
// triangles whose vertices are not numbers on some axis).
void expectNodesBoundTheirTriangles(const MeshTreeNode& node, const Mesh& mesh) {
    // A default Box is the empty box, so updating it with the first point sets both corners.
    Box bounds;
    for (const MeshTreeNode* leaf : walkLeaves(node)) {
        for (int index : leaf->triangles) {
            Box triangle;
            for (int vertex : mesh.triangles[index].vertices)
                triangle.update(mesh.vertices[vertex]);
            // Skips triangles whose own box stayed empty, which the next test builds from vertices
            // with a coordinate that is not a number.
            if (triangle.isEmpty()) continue;
            bounds.update(triangle.minimum);
            bounds.update(triangle.maximum);
        }
    }
    // Tolerance 0: the node's box must match the rebuilt bounds exactly, not just contain them.
    EXPECT_TRUE(near(node.box.minimum, bounds.minimum, 0)) << node.box.minimum;
    EXPECT_TRUE(near(node.box.maximum, bounds.maximum, 0)) << node.box.maximum;
    if (!node.isLeaf()) {
        expectNodesBoundTheirTriangles(*node.left, mesh);
        expectNodesBoundTheirTriangles(*node.right, mesh);
    }
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();

// The mesh with every coordinate not a number, as turning by an infinite angle leaves it.
Mesh lost(Mesh mesh) {
    // The mesh is taken by value, so the caller's mesh keeps its vertices; the triangles and their
    // indices stay as they were.
    for (Vector& vertex : mesh.vertices) vertex = {notANumber, notANumber, notANumber};
    return mesh;
}

Transform scaled(const Vector& scale, const Vector& position = {}) {
    // A diagonal matrix of the three scales; a zero scale flattens the mesh along that axis.
    return {Matrix({scale.x, 0, 0}, {0, scale.y, 0}, {0, 0, scale.z}), position};
}

TEST(MeshTree, SixteenTrianglesAreOneLeafAndSeventeenSplitEightAndNine) {
    // With centres ordered along x, the 17 split into the 8 of lowest x and the 9 above them.
    EXPECT_EQ(leafSizes(strips(16).collider()), (std::vector<int>{16}));
    const MeshCollider seventeen = strips(17).collider();
    EXPECT_EQ(leafSizes(seventeen), (std::vector<int>{8, 9}));
    EXPECT_FALSE(seventeen.root().isLeaf());
    // Triangles 0 to 7 cover x from 0 to 8, the lower half by centre.
    EXPECT_EQ(seventeen.root().left->triangles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(seventeen.root().triangles.empty()) << "inner nodes hold no triangles";
}

TEST(MeshTree, EqualCentresKeepTheirOrder) {
    Mesh mesh;
    // Seventeen copies of one triangle: with no order between the centres, the first eight by
    // index go left.
    for (int k = 0; k < 17; ++k) mesh.add({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    const MeshCollider collider = mesh.collider();
    EXPECT_EQ(collider.leaves()[0]->triangles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(collider.leaves()[1]->triangles,
              (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(MeshTree, SplitsOnTheLongestAxisWithYWinningTies) {
    // 18 triangles whose centres are ordered differently on each axis (x as listed, y in
    // reverse, z as 5k mod 18), inside a box of the same extent on every axis before the
    // axes are scaled.
    const auto order = [](int k, int axis) {
        // Since 5 and 18 share no factor, 5 k mod 18 takes each value from 0 to 17 once; k = 4
        // gives centre order 4 on x, 13 on y and 2 on z.
        return axis == 0 ? k : axis == 1 ? 17 - k : 5 * k % 18;
    };
    struct Case {
        Vector scale;
        int axis;
    };
    // Each triangle spans one unit on every axis, so the unscaled box is 18 on every axis and a
    // scale of 2 makes that axis the longest. Ties go to y over x and z, and to z over x, as the
    // pairs of doubled axes show.
    const Case cases[] = {
        {{1, 1, 1}, 1}, {{2, 1, 1}, 0}, {{1, 2, 1}, 1}, {{1, 1, 2}, 2},
        {{2, 2, 1}, 1}, {{2, 1, 2}, 2}, {{1, 2, 2}, 1},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        for (int k = 0; k < 18; ++k) {
            const Vector p(float(order(k, 0)), float(order(k, 1)), float(order(k, 2)));
            const Vector corners[3] = {p, p + Vector(1, 1, 0), p + Vector(0, 1, 1)};
            Vector v[3];
            for (int i = 0; i < 3; ++i)
                v[i] = {corners[i].x * c.scale.x, corners[i].y * c.scale.y,
                        corners[i].z * c.scale.z};
            mesh.add(v[0], v[1], v[2]);
        }
        const MeshCollider collider = mesh.collider();
        ASSERT_EQ(leafSizes(collider), (std::vector<int>{9, 9})) << c.scale;
        std::set<int> expected;
        // The left half should hold the nine triangles lowest on the chosen axis.
        for (int k = 0; k < 18; ++k)
            if (order(k, c.axis) < 9) expected.insert(k);
        const std::vector<int>& left = collider.root().left->triangles;
        EXPECT_EQ(std::set<int>(left.begin(), left.end()), expected) << c.scale;
    }
}

TEST(MeshTree, ACubeMeshSplitsOnYFirst) {
    Mesh mesh;
    // The cube's box is 2 on every axis, so by the tie rule it splits on y, into the faces and
    // parts of faces below y = 0 and those above it.
    mesh.cube(2);
    const MeshCollider collider = mesh.collider();
    const MeshTreeNode& root = collider.root();
    ASSERT_FALSE(root.isLeaf());
    // The lower half: the bottom face and the lower half of each side.
    EXPECT_TRUE(near(root.left->box.minimum, {-1, -1, -1}, 0));
    EXPECT_TRUE(near(root.left->box.maximum, {1, 0, 1}, 0));
    EXPECT_TRUE(near(root.right->box.minimum, {-1, 0, -1}, 0));
    EXPECT_TRUE(near(root.right->box.maximum, {1, 1, 1}, 0));
}

TEST(MeshTree, EveryTriangleLiesInOneLeafOfSixteenOrFewer) {
    Mesh mesh;
    mesh.cube(5);
    // A 3 by 3 floor of 18 upward triangles at y = -2, below the cube's 300, so the tree holds 318
    // triangles spread over both.
    mesh.square({-3, -2, -3}, {0, 0, 6}, {6, 0, 0}, 3);
    const MeshCollider collider = mesh.collider();
    EXPECT_EQ(collider.leaves(), walkLeaves(collider.root())) << "depth first, left first";
    std::vector<int> seen;
    for (const MeshTreeNode* leaf : collider.leaves()) {
        // Leaves keep between 8 and 16 triangles here, as halving any count from 17 to 32 gives.
        EXPECT_LE(leaf->triangles.size(), 16u);
        EXPECT_GE(leaf->triangles.size(), 8u);
        seen.insert(seen.end(), leaf->triangles.begin(), leaf->triangles.end());
    }
    std::sort(seen.begin(), seen.end());
    std::vector<int> all(mesh.triangles.size());
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
    // Sorting the gathered indices and matching 0 to n - 1 shows each triangle lies in exactly one
    // leaf, with none lost or repeated.
    EXPECT_EQ(seen, all);
    expectNodesBoundTheirTriangles(collider.root(), mesh);
}

// Vertices that are not numbers add nothing to a box, so triangles made only of them
// leave their nodes' boxes empty, and a node's box holds only the triangles that can be
// met.
TEST(MeshTree, VerticesThatAreNotNumbersAddNothingToTheBoxes) {
    Mesh cube;
    cube.cube(4);
    Mesh mixed;
    mixed.cube(2);
    // These 40 have x not a number at all three corners, so their own boxes stay empty although y
    // and z are numbers.
    for (int k = 0; k < 40; ++k)
        mixed.add({notANumber, 0, 0}, {notANumber, 1, 0}, {notANumber, 0, 1});
    for (int k = 0; k < 40; ++k)
        mixed.add({notANumber, notANumber, notANumber}, {notANumber, notANumber, notANumber},
                  {notANumber, notANumber, notANumber});
    // Two of its corners still bound this one, and its edge between them can be met.
    mixed.add({3, 2, 1}, {notANumber, 0, 0}, {4, 5, 6});
    struct Case {
        const char* name;
        Mesh mesh;
        Vector minimum, maximum;
    };
    // The lost cube's root keeps the empty box; the mixed one's is the cube's (-1, -1, -1) to (1,
    // 1, 1) joined with (3, 2, 1) to (4, 5, 6) of the last triangle.
    const Case cases[] = {
        {"lost", lost(cube), Box().minimum, Box().maximum},
        {"mixed", mixed, {-1, -1, -1}, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        const MeshCollider collider = c.mesh.collider();
        ASSERT_GT(collider.leaves().size(), 4u) << c.name;
        EXPECT_TRUE(near(collider.root().box.minimum, c.minimum, 0)) << c.name;
        EXPECT_TRUE(near(collider.root().box.maximum, c.maximum, 0)) << c.name;
        SCOPED_TRACE(c.name);
        expectNodesBoundTheirTriangles(collider.root(), c.mesh);
    }
}

TEST(MeshTree, TrianglesNamingMissingVerticesAreLeftOut) {
    Mesh mesh;
    mesh.add({-1, 0, -1}, {-1, 0, 1}, {1, 0, 0});
    // Names vertex 3 where only 0 to 2 exist.
    mesh.triangles.push_back({surfaceB, {0, 1, 3}, 0});
    // Names vertex -1.
    mesh.triangles.push_back({surfaceB, {-1, 1, 2}, 1});
    // The same three vertices reversed, so this triangle and the first face opposite ways at y =
    // 0.
    mesh.triangles.push_back({surfaceB, {2, 1, 0}, 2});
    const MeshCollider collider = mesh.collider();
    ASSERT_EQ(collider.leaves().size(), 1u);
    EXPECT_EQ(collider.leaves()[0]->triangles.size(), 2u);

    CollisionInfo info;
    // The first triangle faces up, so a sweep down from y = 5 meets it.
    EXPECT_TRUE(collider.collide({{-0.5f, 5, 0}, {0, -10, 0}}, 0, info, Transform()));
    EXPECT_EQ(info.surface, surfaceA);
    CollisionInfo below;
    // The upward sweep reports the reversed triangle, not the upward one in the same plane.
    EXPECT_TRUE(collider.collide({{-0.5f, -5, 0}, {0, 10, 0}}, 0, below, Transform()));
    EXPECT_EQ(below.surface, surfaceB) << "the reversed triangle faces down";
    // Reports 2, the index given in the triangle's third field, although it is the fourth triangle
    // in the list.
    EXPECT_EQ(below.triangle, 2);
}

class MeshSweeps : public ::testing::Test {
protected:
    // The leaf triangle counter keeps counting across tests, so each test starts from zero.
    void SetUp() override { clearLeafTrianglesReached(); }
};

TEST_F(MeshSweeps, HitsRecordTheirSurfaceAndTriangle) {
    // A floor from (-10, 0, -10) to (10, 0, 10), its x < 0 half in surface A and the other
    // half in surface B, each cell two triangles.
    Mesh mesh;
    // u along z and v along x give cells 2 long in z and 1 in x, with normal z x x = +y.
    mesh.square({-10, 0, -10}, {0, 0, 20}, {10, 0, 0}, 10, surfaceA);
    mesh.square({0, 0, -10}, {0, 0, 20}, {10, 0, 0}, 10, surfaceB);
    const MeshCollider collider = mesh.collider();
    struct Case {
        Vector from;
        float radius;
        float time;
        Surface* surface;
        int triangle;
    };
    // Cells are 2 by 1 (z by x) from the corner (x0, z0); cell (a, b) holds triangles
    // 2 (10 a + b), where z - z0 > 2 (x - x0), and 2 (10 a + b) + 1.
    const Case cases[] = {
        {{-9.8f, 5, -9.5f}, 1, 0.4f, surfaceA, 0},
        {{-9.2f, 5, -9.5f}, 0, 0.5f, surfaceA, 1},
        {{3.8f, 5, 1.5f}, 0, 0.5f, surfaceB, 2 * (10 * 5 + 3) + 1},
    };
    // Case 1: local z 0.5, local x 0.2, cell (0, 0), 0.5 > 0.4 gives triangle 0, and radius 1
    // stops the centre at y = 1, time 4 / 10. Case 2: local x 0.8, 0.5 < 1.6 gives triangle 1 at
    // time 0.5. Case 3 in B's half: local z 11.5 and x 3.8 give cell (5, 3), and 1.5 < 1.6 gives 2
    // (10 * 5 + 3) + 1 = 107, counted within surface B.
    for (const Case& c : cases) {
        CollisionInfo info;
        EXPECT_TRUE(collider.collide({c.from, {0, -10, 0}}, c.radius, info, Transform())) << c.from;
        EXPECT_NEAR(info.time, c.time, tolerance) << c.from;
        EXPECT_TRUE(near(info.normal, {0, 1, 0})) << c.from;
        EXPECT_EQ(info.surface, c.surface) << c.from;
        EXPECT_EQ(info.triangle, c.triangle) << c.from;
    }

    CollisionInfo fromBelow;
    // The floor faces up, so a sweep rising through it from below is not a hit.
    EXPECT_FALSE(collider.collide({{1, -5, 1}, {0, 10, 0}}, 1, fromBelow, Transform()));
    // A miss leaves time 1 and no triangle.
    EXPECT_EQ(fromBelow.time, 1);
    EXPECT_EQ(fromBelow.triangle, CollisionInfo::noTriangle);
}

TEST_F(MeshSweeps, MeetTheTrianglesWhereTheTransformPutsThem) {
    Mesh mesh;
    mesh.cube(3);
    const MeshCollider collider = mesh.collider();
    struct Case {
        const char* name;
        Transform tform;
        Vector from, direction;
        float radius, time;
        Vector normal;
    };
    // The cube's top is y = 1: from y = 5 down 10 the hit is at 4 / 10, or 3 / 10 when radius 1
    // stops the centre at y = 2; moved up 2 or scaled 3 in y, the top is at y = 3 and the time 2 /
    // 10. From the side the cube spans x from 8 to 12, so a sweep from x = 0 along 20 meets it at
    // 8 / 20.
    const Case cases[] = {
        {"in place", Transform(), {0.1f, 5, -0.2f}, {0, -10, 0}, 0, 0.4f, {0, 1, 0}},
        {"in place, radius 1", Transform(), {0.1f, 5, -0.2f}, {0, -10, 0}, 1, 0.3f, {0, 1, 0}},
        {"moved", scaled({1, 1, 1}, {0, 2, 0}), {0.1f, 5, -0.2f}, {0, -10, 0}, 0, 0.2f, {0, 1, 0}},
        {"scaled", scaled({1, 3, 1}), {0.1f, 5, -0.2f}, {0, -10, 0}, 0, 0.2f, {0, 1, 0}},
        // Turned an eighth, the +x face faces (1, 0, 1) and lies at x + z = sqrt 2.
        {"turned",
         Transform(Matrix(rotationQuat(0, 45 * degrees, 0)), {}),
         {5, 0.1f, 0.5f},
         {-10, 0, 0},
         0,
         (5.5f - std::sqrt(2.0f)) / 10,
         Vector(1, 0, 1).normalized()},
        {"from the side",
         scaled({2, 2, 2}, {10, 0, 0}),
         {0, 0.5f, 1.1f},
         {20, 0, 0},
         0,
         0.4f,
         {-1, 0, 0}},
    };
    // Times are in the ray's own units: 0 at the start, 1 at start plus direction.
    for (const Case& c : cases) {
        CollisionInfo info;
        ASSERT_TRUE(collider.collide({c.from, c.direction}, c.radius, info, c.tform)) << c.name;
        EXPECT_NEAR(info.time, c.time, tolerance) << c.name;
        EXPECT_TRUE(near(info.normal, c.normal, 1e-4f)) << c.name;
    }
}

TEST_F(MeshSweeps, CountTheTrianglesOfEveryLeafReached) {
    const MeshCollider collider = strips(17).collider();
    struct Case {
        float x, radius;
        bool hits;
        std::uint64_t added;
    };
    // The left leaf covers x from 0 to 8 and the right from 8 to 17, so x = 8 reaches both and
    // counts all 17 triangles.
    const Case cases[] = {
        {2.5f, 0.25f, true, 8},  // the left leaf, x from 0 to 8
        {12.5f, 0.25f, true, 9}, // the right leaf, x from 8 to 17
        {8.0f, 0.25f, true, 17}, // on the boundary: both
        {50, 0.25f, false, 0},   // beyond the root box: no leaf, no triangle test
        {-0.5f, 0.4f, false, 0}, // short of the root box by 0.1
    };
    // The counter adds up over sweeps, so each case is checked against the running total.
    std::uint64_t total = 0;
    for (const Case& c : cases) {
        CollisionInfo info;
        EXPECT_EQ(collider.collide({{c.x, 5, 0.25f}, {0, -10, 0}}, c.radius, info, Transform()),
                  c.hits)
            << c.x;
        total += c.added;
        EXPECT_EQ(leafTrianglesReached(), total) << c.x;
    }
    clearLeafTrianglesReached();
    EXPECT_EQ(leafTrianglesReached(), 0u);
}

TEST_F(MeshSweeps, LeavesAreReachedInTheCollidersOwnSpace) {
    // Moved 100 along x, the strips lie under a sweep at x = 112.5: only the right leaf.
    const MeshCollider collider = strips(17).collider();
    CollisionInfo info;
    // In the collider's space the sweep is at x = 12.5: only the right leaf, and triangle 12,
    // which covers x from 12 to 13.
    EXPECT_TRUE(collider.collide({{112.5f, 5, 0.25f}, {0, -10, 0}}, 0.25f, info,
                                 scaled({1, 1, 1}, {100, 0, 0})));
    EXPECT_EQ(info.triangle, 12);
    EXPECT_EQ(leafTrianglesReached(), 9u);
}

TEST_F(MeshSweeps, AnEmptyColliderNeverHits) {
    const std::vector<Vector> someVertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // With no triangles the root is a single leaf with the empty box, whether or not vertices are
    // given.
    const MeshCollider empties[] = {MeshCollider({}, {}), MeshCollider(someVertices, {})};
    // The last sweep spans 2e7 along x through the origin, and the largest radius is 1e8, yet
    // neither reaches a leaf.
    const Ray sweeps[] = {
        {{0, 5, 0}, {0, -10, 0}}, {{0, 0, 0}, {1, 1, 1}}, {{-1e7f, 0, 0}, {2e7f, 0, 0}}};
    for (const MeshCollider& empty : empties) {
        ASSERT_EQ(empty.leaves().size(), 1u);
        EXPECT_TRUE(empty.root().isLeaf());
        EXPECT_TRUE(near(empty.root().box.minimum, Box().minimum, 0)) << "the empty box";
        EXPECT_TRUE(near(empty.root().box.maximum, Box().maximum, 0));
        for (const Ray& sweep : sweeps) {
            for (float radius : {0.0f, 1.0f, 1e8f}) {
                CollisionInfo info;
                EXPECT_FALSE(empty.collide(sweep, radius, info, Transform()));
                EXPECT_EQ(info.time, 1);
            }
        }
    }
    EXPECT_EQ(leafTrianglesReached(), 0u);
}

TEST_F(MeshSweeps, AModelWhoseVerticesAreNotNumbersIsReachedNowhere) {
    Mesh cube;
    cube.cube(4);
    const MeshCollider collider = lost(cube).collider();
    const Ray sweeps[] = {{{0.1f, 5, -0.2f}, {0, -10, 0}}, {{-1e7f, 0, 0}, {2e7f, 0, 0}}};
    for (const Ray& sweep : sweeps) {
        // A scale of zero gives no hit either, and neither transform counts any leaf triangle.
        for (const Transform& tform : {Transform(), scaled({0, 0, 0})}) {
            CollisionInfo info;
            EXPECT_FALSE(collider.collide(sweep, 1, info, tform));
            EXPECT_EQ(info.time, 1);
        }
    }
    EXPECT_EQ(leafTrianglesReached(), 0u);
}

TEST_F(MeshSweeps, AFlattenedModelIsHitWhereItKeepsAnArea) {
    Mesh mesh;
    mesh.square({-10, 0, -10}, {0, 0, 20}, {20, 0, 0}, 4);
    // Three units above the first, so scaling y by 0 lays it on the same floor.
    mesh.square({-10, 3, -10}, {0, 0, 20}, {20, 0, 0}, 4); // flattened onto the floor
    const MeshCollider collider = mesh.collider();
    const Ray down({1, 5, 2}, {0, -10, 0});

    CollisionInfo flat;
    // Both flattened squares keep their area in x and z, and the hit is at y = 0, half of the way
    // down.
    EXPECT_TRUE(collider.collide(down, 0, flat, scaled({1, 0, 1})));
    EXPECT_NEAR(flat.time, 0.5f, tolerance);
    EXPECT_TRUE(near(flat.normal, {0, 1, 0}));

    CollisionInfo gone;
    // Scale 0 on every axis leaves no area, so even a radius 1 sphere misses.
    EXPECT_FALSE(collider.collide(down, 1, gone, scaled({0, 0, 0})))
        << "triangles without area are never hit";
    EXPECT_EQ(gone.time, 1);
    // On a miss the normal stays zero.
    EXPECT_TRUE(near(gone.normal, {0, 0, 0}, 0));
}

// Three colliders built for each test: a 2 by 2 by 2 cube of 192 triangles, a square pyramid with
// its apex at the origin, and one large triangle on the floor y = 0 that covers the origin.
class MeshIntersection : public ::testing::Test {
protected:
    MeshIntersection() {
        Mesh mesh;
        mesh.cube(4);
        cube = std::make_unique<MeshCollider>(mesh.vertices, mesh.triangles);
        Mesh pyramidMesh;
        // Apex (0, 0, 0) below a square base at y = 1.
        const Vector apex(0, 0, 0), b0(-1, 1, -1), b1(1, 1, -1), b2(1, 1, 1), b3(-1, 1, 1);
        pyramidMesh.add(apex, b1, b0);
        pyramidMesh.add(apex, b2, b1);
        pyramidMesh.add(apex, b3, b2);
        pyramidMesh.add(apex, b0, b3);
        pyramidMesh.add(b0, b1, b2);
        pyramidMesh.add(b0, b2, b3);
        pyramid = std::make_unique<MeshCollider>(pyramidMesh.vertices, pyramidMesh.triangles);
        Mesh floorMesh;
        // Spans x from -10 to 10 and z from -10 to 10, so it reaches well past the cube and the
        // pyramid.
        floorMesh.add({-10, 0, -10}, {-10, 0, 10}, {10, 0, 0});
        floor = std::make_unique<MeshCollider>(floorMesh.vertices, floorMesh.triangles);
    }

    std::unique_ptr<MeshCollider> cube, pyramid, floor;
};

TEST_F(MeshIntersection, TrianglesCrossWhenAnEdgeOfOnePassesThroughTheOther) {
    // Triangle a lies on y = 0 and covers the origin.
    const Vector a[3] = {{-2, 0, -2}, {-2, 0, 2}, {2, 0, 0}};
    struct Case {
        const char* name;
        Vector b[3];
        bool ab, ba;
    };
    // The answer depends on order: (a, b) is true when an edge of b passes through a, so the
    // middle case is true one way only, while two triangles that cut through each other are true
    // both ways; touching and triangles with no area count, a shared plane does not.
    const Case cases[] = {
        {"through the middle", {{0, -1, 0}, {0, 1, 0}, {0, 1, 1}}, true, false},
        {"beside", {{5, -1, 0}, {5, 1, 0}, {5, 1, 1}}, false, false},
        {"above", {{0, 1, 0}, {0, 2, 0}, {0, 2, 1}}, false, false},
        {"a corner touching the face", {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}}, true, false},
        {"in the same plane", {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 0}}, false, false},
        {"through each other", {{0, -1, 0.5f}, {0, 3, 0.5f}, {0, 3, -9}}, true, true},
        {"no area", {{0, -1, 0}, {0, 0, 0}, {0, 1, 0}}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(triangleIntersect(a, c.b), c.ab) << c.name;
        EXPECT_EQ(triangleIntersect(c.b, a), c.ba) << c.name;
    }
}

TEST_F(MeshIntersection, FollowTheTransformIntoTheOthersSpace) {
    struct Case {
        const char* name;
        const MeshCollider& a;
        const MeshCollider& b;
        Transform tform;
        bool crosses;
    };
    // The transform places a in b's space. Only surfaces count, so a cube wholly inside the other
    // gives false; a cube turned 45 degrees at (2.2, 0, 2.2) lies within 1.414 of its centre on
    // the diagonal, while the other's corner is 1.697 away, so the boxes overlap but the faces do
    // not.
    const Case cases[] = {
        {"identical at the same place", *cube, *cube, Transform(), true},
        {"overlapping", *cube, *cube, scaled({1, 1, 1}, {0.5f, 0.3f, 0.2f}), true},
        {"turned about the same centre", *cube, *cube,
         Transform(Matrix(rotationQuat(0, 45 * degrees, 0)), {}), true},
        {"touching face to face", *cube, *cube, scaled({1, 1, 1}, {2, 0, 0}), true},
        {"apart beyond the boxes", *cube, *cube, scaled({1, 1, 1}, {5, 0, 0}), false},
        {"apart with overlapping boxes", *cube, *cube,
         Transform(Matrix(rotationQuat(0, 45 * degrees, 0)), {2.2f, 0, 2.2f}), false},
        {"one inside the other", *cube, *cube, scaled({0.25f, 0.25f, 0.25f}), false},
        {"the other inside one", *cube, *cube, scaled({4, 4, 4}), false},
        {"an apex touching a floor", *pyramid, *floor, Transform(), true},
        {"an apex above a floor", *pyramid, *floor, scaled({1, 1, 1}, {0, 0.01f, 0}), false},
        {"an apex through a floor", *pyramid, *floor, scaled({1, 1, 1}, {0, -0.5f, 0}), true},
        {"a floor through a cube", *floor, *cube, scaled({1, 1, 1}, {0, 0.3f, 0}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b, c.tform), c.crosses) << c.name;
        // Swapping the meshes with the inverse transform must give the same answer.
        EXPECT_EQ(c.b.intersects(c.a, c.tform.inverse()), c.crosses) << c.name << ", turned round";
    }
}

// Meshes of many leaves, placed so that they cross at one corner, all over, or not at all,
// against every pair of their triangles tested in turn.
TEST_F(MeshIntersection, ManyLeavesCrossWhereSomePairOfTrianglesCrosses) {
    Mesh box;
    box.cube(4);
    Mesh floorGrid;
    floorGrid.square({-8, 0, -8}, {0, 0, 16}, {16, 0, 0}, 8);
    const MeshCollider boxCollider = box.collider();
    const MeshCollider floorCollider = floorGrid.collider();
    ASSERT_GT(boxCollider.leaves().size(), 8u);
    ASSERT_GT(floorCollider.leaves().size(), 4u);

    // Brute force: each box triangle is moved by the transform and tested against every floor
    // triangle, 192 by 128 pairs, in both orders, since one order alone can miss a crossing.
    auto everyPair = [&](const Transform& tform) {
        for (const MeshCollider::Triangle& t : box.triangles) {
            Vector a[3];
            for (int k = 0; k < 3; ++k) a[k] = tform.transformPoint(box.vertices[t.vertices[k]]);
            for (const MeshCollider::Triangle& u : floorGrid.triangles) {
                const Vector b[3] = {floorGrid.vertices[u.vertices[0]],
                                     floorGrid.vertices[u.vertices[1]],
                                     floorGrid.vertices[u.vertices[2]]};
                if (triangleIntersect(a, b) || triangleIntersect(b, a)) return true;
            }
        }
        return false;
    };
    // Counts both outcomes so the test fails if the placements all agree.
    int crossings = 0, misses = 0;
    // Six heights by five places by two turns give 60 placements: below, through and above the
    // floor, inside, at its corners, and at x = 20, beyond its edge at 8.
    for (float height : {-1.5f, -0.9f, 0.0f, 0.95f, 1.05f, 3.0f}) {
        for (const Vector& place : {Vector(0, 0, 0), Vector(7.5f, 0, 7.5f), Vector(-8.9f, 0, 3),
                                    Vector(8.5f, 0, -8.5f), Vector(20, 0, 0)}) {
            for (float turn : {0.0f, 30.0f}) {
                // The turn is about two axes, so turned cubes cross the floor at an angle.
                const Transform tform(Matrix(rotationQuat(0, turn * degrees, turn * degrees)),
                                      place + Vector(0, height, 0));
                const bool expected = everyPair(tform);
                (expected ? crossings : misses)++;
                EXPECT_EQ(boxCollider.intersects(floorCollider, tform), expected)
                    << "height " << height << ", at " << place.x << " " << place.z << ", turned "
                    << turn;
                EXPECT_EQ(floorCollider.intersects(boxCollider, tform.inverse()), expected)
                    << "height " << height << ", at " << place.x << " " << place.z << ", turned "
                    << turn << ", turned round";
            }
        }
    }
    // Over five of each outcome shows the placements mix crossings and misses.
    EXPECT_GT(crossings, 5);
    EXPECT_GT(misses, 5);
}

// A model whose vertices are all not numbers has no triangle that can cross anything:
// the test compares no pair of leaves, against itself or against a sound model.
TEST_F(MeshIntersection, AModelWhoseVerticesAreNotNumbersComparesNoLeaves) {
    Mesh mesh;
    mesh.cube(4);
    const MeshCollider lostCube = lost(mesh).collider();
    const Transform tforms[] = {Transform(), scaled({1, 1, 1}, {0.5f, 0.3f, 0.2f}),
                                Transform(Matrix(rotationQuat(0, 45 * degrees, 0)), {}),
                                scaled({0, 0, 0})};
    // Each transform counts from zero, so the check covers only its three calls.
    for (const Transform& tform : tforms) {
        clearLeafPairsCompared();
        EXPECT_FALSE(lostCube.intersects(lostCube, tform));
        EXPECT_FALSE(lostCube.intersects(*cube, tform));
        EXPECT_FALSE(cube->intersects(lostCube, tform));
        // No leaf pair is compared for any of these, even against the sound cube.
        EXPECT_EQ(leafPairsCompared(), 0u);
    }
    clearLeafPairsCompared();
    // The counter does count for sound models, so the zeros above are not from a counter that
    // never moves.
    EXPECT_TRUE(cube->intersects(*cube, Transform()));
    EXPECT_GT(leafPairsCompared(), 0u) << "sound models do compare leaves";
}

// Triangles that are not numbers among sound ones change no answer: a cube with such
// triangles added crosses what the cube alone crosses.
TEST_F(MeshIntersection, TrianglesThatAreNotNumbersChangeNoAnswer) {
    Mesh sound;
    sound.cube(4);
    // A copy of the sound cube, so the first 192 triangles match and only the 64 lost ones differ.
    Mesh mixed = sound;
    for (int k = 0; k < 64; ++k)
        mixed.add({notANumber, notANumber, notANumber}, {notANumber, notANumber, notANumber},
                  {notANumber, notANumber, notANumber});
    const MeshCollider soundCollider = sound.collider(), mixedCollider = mixed.collider();
    int crossings = 0;
    for (float x : {0.0f, 0.5f, 1.9f, 2.0f, 2.1f, 5.0f}) {
        for (float turn : {0.0f, 45.0f}) {
            const Transform tform(Matrix(rotationQuat(0, turn * degrees, 0)), {x, 0.3f, 0});
            // The cube alone gives the answer the mixed cube must give.
            const bool expected = soundCollider.intersects(*cube, tform);
            crossings += expected;
            EXPECT_EQ(mixedCollider.intersects(*cube, tform), expected) << x << " " << turn;
            EXPECT_EQ(cube->intersects(mixedCollider, tform.inverse()), expected)
                << x << " " << turn << ", turned round";
        }
    }
    // Between 2 and 12 of the 12 placements cross, so both outcomes are tested.
    EXPECT_GT(crossings, 2);
    EXPECT_LT(crossings, 12);
}

TEST_F(MeshIntersection, AnEmptyColliderMeetsNothing) {
    const MeshCollider empty({}, {});
    // Identity, a large scale and scale zero all find nothing, in either order and against itself.
    for (const Transform& tform : {Transform(), scaled({100, 100, 100}), scaled({0, 0, 0})}) {
        EXPECT_FALSE(empty.intersects(*cube, tform));
        EXPECT_FALSE(cube->intersects(empty, tform));
        EXPECT_FALSE(empty.intersects(empty, tform));
    }
}

} // namespace
