/*
 * Holds one terrain's grid of byte heights plus a tree of error and height-bound bytes per right
 * triangle, and uses the tree to draw and to collide. Each render retriangulates from two root
 * triangles, splitting the triangle with the highest error over eye distance first until the
 * detail budget or vertex limit stops it. It culls against the frustum on the way and then fills
 * the terrain's mesh. Collision descends only where a node's box from height 0 to its bound is
 * reached. Height edits either patch the tree along the changed point or mark it stale for a
 * rebuild at the next render or collision.
 */
#include "scene3d/terrain/terrain_rep.h"

#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "scene3d/collision/collision.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/entities/model.h"
#include "scene3d/render/frustum.h"
#include "scene3d/render/render_context.h"
#include "scene3d/world/command_frame.h"

#include <algorithm>
#include <cmath>
#include <memory>

// One triangle of a triangulation. v0 is the apex, v1-v2 the hypotenuse; the neighbours
// lie across v0-v2, v0-v1 and v1-v2 (n2, the base neighbour). Node 0 marks a triangle
// that has been split.
struct TerrainTri {
    // Tree number: roots are 2 and 3, and the children of n are 2n and 2n + 1. Numbers at or past
    // nodeCount_ are the smallest triangles, whose hypotenuse midpoint is no grid point, so they
    // carry no stored pair and are never split.
    int node;
    // Children copy these bits on a split, so a plane cleared for a parent is never tested again
    // below it.
    int flags;
    // Indices into the shared vertex list.
    int v[3];
    TerrainTri* n[3];
    // Error byte over eye distance; this orders the split heap.
    float priority;
};

namespace {

// Turns a stored byte back into a height in 0..1.
constexpr float byteToHeight = 0.003921569f;
// Flag bits: the six frustum planes still to test, and "draw without splitting further".
constexpr int planeBits = 63;
constexpr int drawFlag = 0x80;
// A split adds one vertex and may force a chain of splits down the levels; this margin
// covers the longest chain of the largest terrain.
constexpr int vertexMargin = 64;
// Indices are 16-bit, so vertex numbers must stay below 65536.
constexpr int vertexLimit = 65536 - vertexMargin;

// The working state of a triangulation or a collision, shared by all terrains.
struct Work {
    // Each triangulate clears this to the four grid corners, then adds one vertex per split.
    std::vector<TerrainVertex> vertices;
    // Records come in blocks of 64 that are never freed, so pointers to them stay valid; freeList
    // holds those not in use.
    std::vector<std::unique_ptr<TerrainTri[]>> blocks;
    std::vector<TerrainTri*> freeList;
    // Triangles waiting to be split, kept as a max-heap on priority.
    std::vector<TerrainTri*> heap;
    // Triangles to draw without further splitting; records of any later split here are skipped and
    // freed at the end.
    std::vector<TerrainTri*> drawList;
    // Three indices per drawn triangle, read by render and by triangulatedIndices.
    std::vector<std::uint16_t> indices;
    // Triangles evaluated, less those split (culled ones stay counted); compared with the detail
    // budget.
    int counter = 0;
    Vector eye;
    const Frustum* frustum = nullptr;
};

// Shared by every terrain, so it holds only the last triangulation made by any of them.
Work work;

TerrainTri* takeTri() {
    if (work.freeList.empty()) {
        constexpr int blockSize = 64;
        work.blocks.push_back(std::make_unique<TerrainTri[]>(blockSize));
        for (int record = 0; record < blockSize; ++record)
            work.freeList.push_back(&work.blocks.back()[record]);
    }
    TerrainTri* tri = work.freeList.back();
    work.freeList.pop_back();
    return tri;
}

void freeTri(TerrainTri* tri) { work.freeList.push_back(tri); }

// Makes the std heap a max-heap, so pop_heap yields the highest priority.
bool lowerPriority(const TerrainTri* a, const TerrainTri* b) { return a->priority < b->priority; }

// The neighbour's pointer to from, whichever edge it lies across, now points to to.
void repoint(TerrainTri* neighbour, const TerrainTri* from, TerrainTri* to) {
    // Null stands for the terrain's border or a culled neighbour.
    if (!neighbour) return;
    for (TerrainTri*& pointer : neighbour->n)
        if (pointer == from) pointer = to;
}

// Rounded up, so the bound is never below the heights it covers: 0.5 gives ceil(127.5) = 128.
std::uint8_t boundByteOf(float height) {
    if (height >= 1) return 255;
    return static_cast<std::uint8_t>(std::ceil(height * 255));
}

// The millionth taken off before rounding up keeps an error that float arithmetic lands a hair
// past a whole step on that step. An error of 0 stays 0, which marks a node as needing no split.
std::uint8_t errorByteOf(float error) {
    if (error >= 1) return 255;
    return static_cast<std::uint8_t>(std::ceil((error - 0.000001f) * 255));
}

float& axis(Vector& v, int index) { return index == 0 ? v.x : index == 1 ? v.y : v.z; }

float axis(const Vector& v, int index) { return index == 0 ? v.x : index == 1 ? v.y : v.z; }

// Clips the segment a-b by the six face planes of the box in turn.
bool segmentHitsBox(Vector a, Vector b, const Box& box) {
    // Each end outside a plane is slid along the segment onto it, and both ends outside one plane
    // means no hit. For box 0..1 with a = (-1, 0.5, 0.5) and b = (1, 0.5, 0.5), the x minimum
    // moves a to (0, 0.5, 0.5).
    for (int index = 0; index < 3; ++index) {
        for (int side = 0; side < 2; ++side) {
            const float plane = side ? axis(box.maximum, index) : axis(box.minimum, index);
            const auto outside = [&](const Vector& p) {
                return side ? axis(p, index) > plane : axis(p, index) < plane;
            };
            const bool aOut = outside(a), bOut = outside(b);
            if (aOut && bOut) return false;
            if (!aOut && !bOut) continue;
            Vector& moved = aOut ? a : b;
            const Vector& kept = aOut ? b : a;
            // Never divides by zero, because the two ends lie on opposite sides of the plane here.
            const float t = (plane - axis(moved, index)) / (axis(kept, index) - axis(moved, index));
            moved = moved + (kept - moved) * t;
            // Pinned so rounding leaves the end exactly on the face.
            axis(moved, index) = plane;
        }
    }
    return true;
}

// The bounding box of all eight transformed corners, so it holds the whole transformed box even
// under rotation.
Box transformBox(const Transform& tform, const Box& box) {
    Box result;
    for (int corner = 0; corner < 8; ++corner)
        result.update(tform.transformPoint(box.corner(corner)));
    return result;
}

} // namespace

// What a collision walk tests the boxes of the tree against: the sweep's box for a
// sphere, the segment for a ray (both in terrain space).
struct TerrainRep::SweepTest {
    const Ray& ray;
    float radius;
    CollisionInfo& info;
    const Transform& tform;
    // Terrain-space box of the swept sphere, set only when radius is nonzero.
    Box sweep;
    // Terrain-space ends of the ray, set only when radius is 0.
    Vector start, end;

    bool reaches(const Box& box) const {
        return radius != 0 ? box.overlaps(sweep) : segmentHitsBox(start, end, box);
    }
};

// heights_ has size * size bytes, so grid point size wraps onto 0 through mask_. errors_ holds an
// error and a bound byte for each node number below nodeCount_ = 2 * size * size.
TerrainRep::TerrainRep(int shift)
    : heights_(std::size_t(1) << (2 * shift), 0), errors_(std::size_t(4) << (2 * shift), 0),
      size_(1 << shift), shift_(shift), mask_(size_ - 1), nodeCount_(2 * size_ * size_) {
    setDetail(defaultDetail, false);
}

TerrainRep::~TerrainRep() {
    if (mesh_ && gx_graphics) gx_graphics->freeMesh(mesh_);
}

float TerrainRep::height(int x, int z) const {
    // Coordinates wrap through mask_: x = size reads column 0, and x = -1 reads column size - 1.
    return heights_[((z & mask_) << shift_) + (x & mask_)] * byteToHeight;
}

// Old contents are not kept, since render refills every vertex and index. Without a graphics
// driver mesh_ stays null, and render only triangulates.
void TerrainRep::remakeMesh(int vertexCapacity, int triangleCapacity) {
    if (mesh_ && gx_graphics) gx_graphics->freeMesh(mesh_);
    mesh_ = gx_graphics ? gx_graphics->createMesh(vertexCapacity, triangleCapacity, 0) : nullptr;
    meshVertexCapacity_ = vertexCapacity;
    meshTriangleCapacity_ = triangleCapacity;
}

void TerrainRep::setDetail(int detail, bool morph) {
    morph_ = morph;
    // An unchanged detail keeps the present mesh, though morph is still updated.
    detail = std::clamp(detail, 0, maxDetail);
    if (detail == detail_) return;
    detail_ = detail;
    // The shared vertex pool only grows; the swap drops old contents, which triangulate clears
    // anyway.
    if (work.vertices.capacity() < std::size_t(detail + 32)) {
        std::vector<TerrainVertex> pool;
        pool.reserve(detail + 32);
        work.vertices.swap(pool);
    }
    // Starts at detail + 32 vertices and triangles; render grows the mesh if a triangulation needs
    // more.
    remakeMesh(detail + 32, detail + 32);
}

// Heights outside 0..1 (and NaN) are clamped rather than wrapped into the byte, so a
// height just above 1 stays at the top instead of dropping to the bottom.
void TerrainRep::modify(int x, int z, float height, bool realtime) {
    if (!(height > 0)) height = 0;
    if (height > 1) height = 1;
    // Truncated, so 0.5 stores 127; readHeights adds half a step so its bytes come out exact.
    heights_[((z & mask_) << shift_) + (x & mask_)] = static_cast<std::uint8_t>(height * 255);
    // A stale tree has nothing to patch, since it is rebuilt whole before use.
    if (!treeValid_) return;
    if (!realtime) {
        // A batch of edits leaves one full rebuild for the next render or collision.
        treeValid_ = false;
        return;
    }
    // A point on the far row or column is the same byte as one on the near ones, and the
    // four corners are all (0, 0): every grid point that reads the byte is updated, or the
    // triangles along the other edge would keep stale errors.
    const int wrappedX = x & mask_, wrappedZ = z & mask_;
    // With size 4, x = 0 patches columns 0 and 4, while x = 3 patches only column 3, since 7 is
    // off the grid.
    for (int gx : {wrappedX, wrappedX + size_}) {
        if (gx > size_ || (gx == size_ && wrappedX != 0)) continue;
        for (int gz : {wrappedZ, wrappedZ + size_}) {
            if (gz > size_ || (gz == size_ && wrappedZ != 0)) continue;
            // Both roots are passed, because updateNode skips any triangle that does not hold the
            // point.
            updateNode(2, gx, gz, corner(size_, 0), corner(size_, size_), corner(0, 0));
            updateNode(3, gx, gz, corner(0, size_), corner(0, 0), corner(size_, size_));
        }
    }
}

// Averages the unit normals of the four faces formed with the neighbours one step away, which wrap
// at the edges; flat ground gives (0, 1, 0).
Vector TerrainRep::normal(int x, int z) const {
    const auto at = [&](int px, int pz) { return Vector(float(px), height(px, pz), float(pz)); };
    const Vector p = at(x, z);
    const Vector north = at(x, z - 1) - p, east = at(x + 1, z) - p;
    const Vector south = at(x, z + 1) - p, west = at(x - 1, z) - p;
    const Vector sum = north.cross(west).normalized() + west.cross(south).normalized() +
                       south.cross(east).normalized() + east.cross(north).normalized();
    return sum.normalized();
}

void TerrainRep::storePair(int node, const ErrorPair& pair) {
    errors_[2 * node] = pair.error;
    errors_[2 * node + 1] = pair.bound;
}

TerrainRep::ErrorPair TerrainRep::computeNode(int node, const Corner& apex, const Corner& v1,
                                              const Corner& v2) {
    // The bound starts at the highest corner and then takes the children's bounds, so it covers
    // every height under the node.
    ErrorPair pair{0, boundByteOf(std::max({apex.height, v1.height, v2.height}))};
    // The smallest triangles return their pair without storing it.
    if (node >= nodeCount_) return pair;
    const Corner m = corner((v1.x + v2.x) / 2, (v1.z + v2.z) / 2);
    // How far the real height at the hypotenuse midpoint lies from the edge's straight line; the
    // node keeps the largest such value in its subtree.
    pair.error = errorByteOf(std::fabs(m.height - (v1.height + v2.height) / 2));
    // Child numbers and corner order match split, so tree node n and a triangle numbered n cover
    // the same area.
    const ErrorPair a = computeNode(2 * node, m, v2, apex);
    const ErrorPair c = computeNode(2 * node + 1, m, apex, v1);
    pair.error = std::max({pair.error, a.error, c.error});
    pair.bound = std::max({pair.bound, a.bound, c.bound});
    storePair(node, pair);
    return pair;
}

TerrainRep::ErrorPair TerrainRep::updateNode(int node, int x, int z, const Corner& apex,
                                             const Corner& v1, const Corner& v2) {
    ErrorPair pair{0, boundByteOf(std::max({apex.height, v1.height, v2.height}))};
    if (node >= nodeCount_) return pair;
    const Corner* edges[3][2] = {{&apex, &v1}, {&v1, &v2}, {&v2, &apex}};
    for (const auto& edge : edges) {
        const Corner& a = *edge[0];
        const Corner& b = *edge[1];
        // A negative cross product puts the point outside this edge, and the subtree then keeps
        // its stored pair. Children keep the roots' winding, so the test holds at every depth. A
        // point on an edge counts as inside, so both triangles sharing the edge are refreshed.
        if ((z - a.z) * (b.x - a.x) - (x - a.x) * (b.z - a.z) < 0)
            return {errorByte(node), boundByte(node)};
    }
    const Corner m = corner((v1.x + v2.x) / 2, (v1.z + v2.z) / 2);
    pair.error = errorByteOf(std::fabs(m.height - (v1.height + v2.height) / 2));
    const ErrorPair a = updateNode(2 * node, x, z, m, v2, apex);
    const ErrorPair c = updateNode(2 * node + 1, x, z, m, apex, v1);
    pair.error = std::max({pair.error, a.error, c.error});
    pair.bound = std::max({pair.bound, a.bound, c.bound});
    storePair(node, pair);
    return pair;
}

void TerrainRep::computeErrors() {
    // The two roots share the diagonal from (size, size) to (0, 0) as hypotenuse.
    computeNode(2, corner(size_, 0), corner(size_, size_), corner(0, 0));
    computeNode(3, corner(0, size_), corner(0, 0), corner(size_, size_));
    treeValid_ = true;
}

void TerrainRep::validateTree() {
    if (!treeValid_) computeErrors();
}

void TerrainRep::cull(TerrainTri* tri) {
    // Unlinking makes later splits treat this side as a border, so they never force a split into a
    // culled triangle.
    for (TerrainTri* neighbour : tri->n) repoint(neighbour, tri, nullptr);
    freeTri(tri);
}

void TerrainRep::evaluate(TerrainTri* tri) {
    ++work.counter;
    const TerrainVertex* corners[3] = {&work.vertices[tri->v[0]], &work.vertices[tri->v[1]],
                                       &work.vertices[tri->v[2]]};
    const Frustum& frustum = *work.frustum;
    // Only stored nodes with a nonzero error can gain from a split; the others are tested as plain
    // triangles below.
    if (tri->node < nodeCount_ && errorByte(tri->node) != 0) {
        // The prism test skips the last stored level and any triangle with no planes left to test.
        if (tri->node < nodeCount_ / 2 && (tri->flags & planeBits)) {
            // The prism from height 0 up to the height bound holds everything below the node.
            const float top = boundByte(tri->node) * byteToHeight;
            Vector prism[6];
            for (int c = 0; c < 3; ++c) {
                prism[2 * c] = {float(corners[c]->x), 0, float(corners[c]->z)};
                prism[2 * c + 1] = {float(corners[c]->x), top, float(corners[c]->z)};
            }
            for (int plane = 0; plane < 6; ++plane) {
                if (!(tri->flags & (1 << plane))) continue;
                int inside = 0;
                for (const Vector& p : prism) inside += frustum.planes[plane].distance(p) >= 0;
                // All six prism points lie behind one plane, so nothing under the node can be
                // seen.
                if (inside == 0) return cull(tri);
                // The prism lies fully in front, so the plane is dropped for this triangle and,
                // through the copied flags, for its children.
                if (inside == 6) tri->flags &= ~(1 << plane);
            }
        }
        if (!(tri->flags & drawFlag)) {
            const Vector mid = (corners[1]->position + corners[2]->position) * 0.5f;
            // The distance is floored at a millionth to avoid dividing by zero; error byte 10 at
            // distance 5 gives 2.
            tri->priority = errorByte(tri->node) / std::max(work.eye.distance(mid), 0.000001f);
            // Since the error byte is at least 1 here, only a triangle a million or more units
            // away falls below this. It is marked for drawing, so children from forced splits go
            // straight to the draw list too.
            if (tri->priority > 0.000001f) {
                work.heap.push_back(tri);
                std::push_heap(work.heap.begin(), work.heap.end(), lowerPriority);
                return;
            }
            tri->flags |= drawFlag;
        }
        work.drawList.push_back(tri);
        return;
    }
    // A flat or smallest triangle is culled only when all three real corners lie behind one
    // pending plane.
    for (int plane = 0; plane < 6; ++plane) {
        if (!(tri->flags & (1 << plane))) continue;
        const PlaneEq& eq = frustum.planes[plane];
        if (eq.distance(corners[0]->position) < 0 && eq.distance(corners[1]->position) < 0 &&
            eq.distance(corners[2]->position) < 0)
            return cull(tri);
    }
    tri->flags |= drawFlag;
    work.drawList.push_back(tri);
}

void TerrainRep::split(TerrainTri* tri) {
    // A base neighbour whose own base is not this triangle is coarser. It is split first, so that
    // one of its children shares this hypotenuse exactly, and tri->n[2] is then reread to point at
    // that child.
    TerrainTri* base = tri->n[2];
    if (base && base->n[2] != tri) {
        split(base);
        base = tri->n[2];
    }

    const TerrainVertex& v1 = work.vertices[tri->v[1]];
    const TerrainVertex& v2 = work.vertices[tri->v[2]];
    TerrainVertex m;
    m.x = (v1.x + v2.x) / 2;
    m.z = (v1.z + v2.z) / 2;
    m.position = {float(m.x), height(m.x, m.z), float(m.z)};
    // The straight-line height between the hypotenuse ends; morphing moves the vertex toward it.
    m.midpointHeight = (v1.position.y + v2.position.y) / 2;
    // Both halves of the diamond share this one new vertex.
    const int mid = static_cast<int>(work.vertices.size());
    work.vertices.push_back(m);

    TerrainTri* a = takeTri();
    TerrainTri* c = takeTri();
    *a = {2 * tri->node, tri->flags, {mid, tri->v[2], tri->v[0]}, {c, nullptr, tri->n[0]}, 0};
    *c = {2 * tri->node + 1, tri->flags, {mid, tri->v[0], tri->v[1]}, {nullptr, a, tri->n[1]}, 0};
    // The outer neighbours now border a and c. The half-hypotenuse edges are linked to the base's
    // children below, or stay null on the border.
    repoint(tri->n[0], tri, a);
    repoint(tri->n[1], tri, c);

    if (base) {
        TerrainTri* d = takeTri();
        TerrainTri* e = takeTri();
        *d = {2 * base->node, base->flags, {mid, base->v[2], base->v[0]}, {e, c, base->n[0]}, 0};
        *e = {
            2 * base->node + 1, base->flags, {mid, base->v[0], base->v[1]}, {a, d, base->n[1]}, 0};
        a->n[1] = e;
        c->n[0] = d;
        repoint(base->n[0], base, d);
        repoint(base->n[1], base, e);
        // Split records are not freed here: they may still sit in the heap or draw list, which
        // free them on finding node 0.
        base->node = 0;
        // Each split takes one triangle off the count, and evaluate adds its children back.
        --work.counter;
        // Children are evaluated only once every link is made, because a cull clears the
        // neighbours' pointers to the culled child.
        evaluate(d);
        evaluate(e);
    }
    tri->node = 0;
    --work.counter;
    evaluate(a);
    evaluate(c);
}

void TerrainRep::triangulate(const Frustum& frustum) {
    validateTree();
    work.frustum = &frustum;
    // render passes a terrain-space frustum, so the eye and planes compare directly with grid
    // positions.
    work.eye = frustum.points[Frustum::eye];
    work.vertices.clear();
    // These corners become vertices 0 to 3, which the roots use by index.
    const int corners[4][2] = {{0, 0}, {size_, 0}, {size_, size_}, {0, size_}};
    for (const auto& gridPoint : corners) {
        TerrainVertex vertex;
        vertex.x = gridPoint[0];
        vertex.z = gridPoint[1];
        vertex.position = {float(vertex.x), height(vertex.x, vertex.z), float(vertex.z)};
        vertex.midpointHeight = vertex.position.y;
        work.vertices.push_back(vertex);
    }
    work.counter = 0;
    work.heap.clear();
    work.drawList.clear();

    // The two roots, each the other's base, with all six planes still to test.
    TerrainTri* first = takeTri();
    TerrainTri* second = takeTri();
    *first = {2, planeBits, {1, 2, 0}, {nullptr, nullptr, second}, 0};
    *second = {3, planeBits, {3, 0, 2}, {nullptr, nullptr, first}, 0};
    evaluate(first);
    evaluate(second);

    // Splits go highest priority first. A popped triangle that was already split as another's base
    // only needs freeing.
    while (!work.heap.empty() && work.counter < detail_ &&
           static_cast<int>(work.vertices.size()) < vertexLimit) {
        std::pop_heap(work.heap.begin(), work.heap.end(), lowerPriority);
        TerrainTri* top = work.heap.back();
        work.heap.pop_back();
        if (top->node) split(top);
        freeTri(top);
    }

    // Triangles left in the heap when the budget runs out are drawn as they are, and queued counts
    // them for morphing.
    int queued = 0;
    for (TerrainTri* tri : work.heap) {
        if (tri->node) {
            work.drawList.push_back(tri);
            ++queued;
        } else {
            freeTri(tri);
        }
    }
    work.heap.clear();

    // The newest vertices are blended furthest towards the edge they split, so that
    // detail fades in as the budget reaches it instead of popping.
    const int inUse = static_cast<int>(work.vertices.size());
    // With 8 triangles left over, count is 2: the second-newest vertex keeps its real height, and
    // the newest moves halfway to its midpoint height.
    if (morph_ && queued / 4 >= 1) {
        // count never exceeds the vertices in use. The corners' midpoint height equals their own
        // height, so they never move.
        const int count = std::min(queued / 4, inUse);
        for (int k = 0; k < count; ++k) {
            TerrainVertex& vertex = work.vertices[inUse - count + k];
            vertex.position.y += float(k) / count * (vertex.midpointHeight - vertex.position.y);
        }
    }

    work.indices.clear();
    for (TerrainTri* tri : work.drawList) {
        if (tri->node) {
            // Written as v0, v2, v1, the reverse of the stored order; records split after joining
            // the list are skipped, and every record is freed.
            work.indices.push_back(static_cast<std::uint16_t>(tri->v[0]));
            work.indices.push_back(static_cast<std::uint16_t>(tri->v[2]));
            work.indices.push_back(static_cast<std::uint16_t>(tri->v[1]));
        }
        freeTri(tri);
    }
    work.drawList.clear();
    // Cleared, since the frustum belongs to the caller.
    work.frustum = nullptr;
}

// These accessors read the shared work state, so they describe the last triangulation of any
// terrain.
int TerrainRep::triangulatedVertexCount() { return static_cast<int>(work.vertices.size()); }

const TerrainVertex& TerrainRep::triangulatedVertex(int index) { return work.vertices[index]; }

const std::vector<std::uint16_t>& TerrainRep::triangulatedIndices() { return work.indices; }

void TerrainRep::render(Model& model, const RenderContext& context) {
    // The world frustum is brought into terrain space, so triangulation works in grid coordinates.
    const Frustum local(context.worldFrustum, model.getRenderTform().inverse());
    triangulate(local);
    if (!mesh_) return;
    const int vertexCount = triangulatedVertexCount();
    const int triangleCount = static_cast<int>(work.indices.size() / 3);
    // The mesh grows with 32 to spare and never shrinks.
    if (meshVertexCapacity_ < vertexCount || meshTriangleCapacity_ < triangleCount) {
        remakeMesh(std::max(meshVertexCapacity_, vertexCount + 32),
                   std::max(meshTriangleCapacity_, triangleCount + 32));
        if (!mesh_) return;
    }

    mesh_->lock(true);
    const Vector up(0, 1, 0);
    for (int index = 0; index < vertexCount; ++index) {
        const TerrainVertex& vertex = work.vertices[index];
        // With shading, normals come from the grid; without it, every normal points straight up.
        const Vector n = shading_ ? normal(vertex.x, vertex.z) : up;
        const float position[3] = {vertex.position.x, vertex.position.y, vertex.position.z};
        const float normalArray[3] = {n.x, n.y, n.z};
        // Texture coordinates are in grid units, with v = 0 at the far edge, z = size.
        const float u = float(vertex.x), v = float(size_ - vertex.z);
        mesh_->setVertex(index, position, normalArray, u, v, u, v);
    }
    // Indices are copied straight into the mesh's index memory, whose capacity was checked above.
    std::copy(work.indices.begin(), work.indices.end(), mesh_->getIndices());
    mesh_->unlock();

    // Running maxima, only ever raised here.
    terrainStats[0] = std::max(terrainStats[0], float(vertexCount));
    terrainStats[1] = std::max(terrainStats[1], float(triangleCount));
    model.enqueue(mesh_, 0, vertexCount, 0, triangleCount);
}

// A refinable node is tested by a box from height 0 to its bound. A flat or smallest triangle goes
// to the CollisionInfo with world-space corners in the order apex, v2, v1.
bool TerrainRep::collideNode(int node, const Corner& apex, const Corner& v1, const Corner& v2,
                             const SweepTest& test) {
    const Vector a(float(apex.x), apex.height, float(apex.z));
    const Vector b(float(v1.x), v1.height, float(v1.z));
    const Vector c(float(v2.x), v2.height, float(v2.z));
    Box box;
    box.update(a);
    box.update(b);
    box.update(c);
    if (node < nodeCount_ && errorByte(node) != 0) {
        box.minimum.y = 0;
        box.maximum.y = boundByte(node) * byteToHeight;
        if (!test.reaches(box)) return false;
        const Corner m = corner((v1.x + v2.x) / 2, (v1.z + v2.z) / 2);
        // Both children are always tried, without short-circuit, so info sees every hit under the
        // node.
        const bool first = collideNode(2 * node + 1, m, apex, v1, test);
        const bool second = collideNode(2 * node, m, v2, apex, test);
        return first || second;
    }
    if (!test.reaches(box)) return false;
    return test.info.triangleCollide(test.ray, test.radius, test.tform.transformPoint(a),
                                     test.tform.transformPoint(c), test.tform.transformPoint(b));
}

bool TerrainRep::collide(const Ray& ray, float radius, CollisionInfo& info,
                         const Transform& tform) {
    // Any edits made without realtime are folded in here if no render has rebuilt the tree yet.
    validateTree();
    const Transform inverse = tform.inverse();
    SweepTest test{ray, radius, info, tform, {}, {}, {}};
    // The ray's ends are origin and origin + direction, in world space.
    const Vector end = ray.origin + ray.direction;
    if (radius != 0) {
        Box sweep;
        sweep.update(ray.origin);
        sweep.update(end);
        const Vector grow(radius, radius, radius);
        // The world box around both ends, grown by the radius, is carried into terrain space as
        // the box of its eight corners, so it still contains the whole sweep.
        test.sweep = transformBox(inverse, {sweep.minimum - grow, sweep.maximum + grow});
    } else {
        // A ray is tested as the exact segment between its transformed ends.
        test.start = inverse.transformPoint(ray.origin);
        test.end = inverse.transformPoint(end);
    }
    const Corner origin = corner(0, 0), x = corner(size_, 0), xz = corner(size_, size_),
                 z = corner(0, size_);
    // Both halves are always walked; the later of two equally near hits wins, so the
    // order differs between spheres and rays.
    if (radius != 0) {
        const bool first = collideNode(3, z, origin, xz, test);
        const bool second = collideNode(2, x, xz, origin, test);
        return first || second;
    }
    const bool first = collideNode(2, x, xz, origin, test);
    const bool second = collideNode(3, z, origin, xz, test);
    return first || second;
}
