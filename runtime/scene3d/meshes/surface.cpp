/*
 * Holds one surface's vertices and triangles, reports changes to its owning MeshRep through
 * counters, and keeps a gxMesh copy for drawing. Indexed setters check the index, then lower
 * verticesValid_ to the edited index. Whole-surface operations (flip, transform, updateNormals)
 * set it to 0, while added vertices or triangles raise the counts above their marks. getMesh
 * re-uploads everything whenever a mark differs from its count: deviceMesh makes or grows the
 * gxMesh, the vertices are copied, and finishUpload writes the triangles, unlocks and records both
 * marks. uploadMesh takes the same path but always rewrites the vertices, deformed by bone
 * records.
 */
#include "scene3d/meshes/surface.h"

#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/position_groups.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The colour every vertex from addVertex(x, y, z, u, v) starts with.
constexpr std::uint32_t opaqueWhite = 0xffffffff;
constexpr std::uint8_t noBone = 0xff;

// floor(value * 255) clamped: 0.5 gives 127, 1.2 gives 255, and -0.1 gives 0.
std::uint32_t channelByte(float value) {
    return static_cast<std::uint32_t>(std::clamp(std::floor(value * 255), 0.0f, 255.0f));
}

} // namespace

// owner_ must outlive the surface: setBrush and geometryChanged write its counters.
Surface::Surface(MeshRep* owner) : owner_(owner) {}

Surface::~Surface() {
    // The graphics object frees only meshes it still holds: one freed with its scene is
    // left alone.
    if (mesh_ && gx_graphics) gx_graphics->freeMesh(mesh_);
}

void Surface::setBrush(const Brush& brush) {
    brush_ = brush;
    ++owner_->brushCounter;
}

void Surface::geometryChanged() { ++owner_->geometryCounter; }

bool Surface::writableVertex(int index) {
    if constexpr (blocksGuarded) vertices_.shrink_to_fit();
    return hasVertex(index);
}

// getMesh re-uploads when the mark is below the vertex count; min keeps an earlier, lower mark.
void Surface::touchVertex(int index) { verticesValid_ = std::min(verticesValid_, index); }

void Surface::clear(bool clearVertices, bool clearTriangles) {
    if (clearVertices) {
        vertices_.clear();
        verticesValid_ = 0;
    }
    if (clearTriangles) {
        triangles_.clear();
        trianglesValid_ = 0;
    }
    geometryChanged();
}

// Value-initialised, so the normal and the weights start at zero.
int Surface::addVertex(float x, float y, float z, float u, float v) {
    Vertex vertex{};
    vertex.coords[0] = x;
    vertex.coords[1] = y;
    vertex.coords[2] = z;
    vertex.color = opaqueWhite;
    for (auto& set : vertex.texCoords) {
        set[0] = u;
        set[1] = v;
    }
    std::memset(vertex.bones, noBone, sizeof vertex.bones);
    return addVertex(vertex);
}

// Once the count exceeds verticesValid_, the next getMesh uploads again.
int Surface::addVertex(const Vertex& vertex) {
    vertices_.push_back(vertex);
    geometryChanged();
    return vertexCount() - 1;
}

int Surface::addTriangle(int v0, int v1, int v2) {
    triangles_.push_back({{static_cast<std::uint16_t>(v0), static_cast<std::uint16_t>(v1),
                           static_cast<std::uint16_t>(v2)}});
    geometryChanged();
    return triangleCount() - 1;
}

// A negative count reserves nothing.
void Surface::reserve(int vertices, int triangles) {
    vertices_.reserve(static_cast<size_t>(std::max(vertices, 0)));
    triangles_.reserve(static_cast<size_t>(std::max(triangles, 0)));
}

// The only setter that raises the geometry counter, since positions feed bounds and collider.
void Surface::setCoords(int index, const Vector& position) {
    if (!writableVertex(index)) return;
    float* coords = vertices_[index].coords;
    coords[0] = position.x;
    coords[1] = position.y;
    coords[2] = position.z;
    touchVertex(index);
    geometryChanged();
}

void Surface::setNormal(int index, const Vector& normal) {
    if (!writableVertex(index)) return;
    float* n = vertices_[index].normal;
    n[0] = normal.x;
    n[1] = normal.y;
    n[2] = normal.z;
    touchVertex(index);
}

void Surface::setColor(int index, std::uint32_t argb) {
    if (!writableVertex(index)) return;
    vertices_[index].color = argb;
    touchVertex(index);
}

void Surface::setTexCoords(int index, int set, float u, float v) {
    if (!writableVertex(index) || set < 0 || set > 1) return;
    vertices_[index].texCoords[set][0] = u;
    vertices_[index].texCoords[set][1] = v;
    touchVertex(index);
}

// For example rgb (1, 0.5, 0) gives 0xffff7f00.
void Surface::setVertexRGB(int index, const Vector& rgb) {
    setColor(index,
             0xff000000u | channelByte(rgb.x) << 16 | channelByte(rgb.y) << 8 | channelByte(rgb.z));
}

// perByte is about 1/255, so byte 255 reads as about 1.
Vector Surface::getVertexColor(int index) const {
    if (!hasVertex(index)) return {};
    const std::uint32_t color = vertices_[index].color;
    constexpr float perByte = 0.003921569f;
    return {(color >> 16 & 0xff) * perByte, (color >> 8 & 0xff) * perByte,
            (color & 0xff) * perByte};
}

Vector Surface::position(int index) const {
    if (!hasVertex(index)) return {};
    const float* p = vertices_[index].coords;
    return {p[0], p[1], p[2]};
}

Vector Surface::normal(int index) const {
    if (!hasVertex(index)) return {};
    const float* n = vertices_[index].normal;
    return {n[0], n[1], n[2]};
}

// The geometry counter rises once per triangle, so a surface without triangles leaves it where it
// was. Both marks drop to 0 so that the whole surface is uploaded again.
void Surface::flip() {
    for (Vertex& vertex : vertices_)
        for (float& component : vertex.normal) component = -component;
    for (Triangle& triangle : triangles_) {
        std::swap(triangle.verts[1], triangle.verts[2]);
        geometryChanged();
    }
    verticesValid_ = trianglesValid_ = 0;
}

void Surface::transform(const Transform& tform) {
    // The cofactor, computed once for all vertices, keeps normals perpendicular under non-uniform
    // scale.
    const Matrix cofactor = tform.matrix.cofactor();
    for (int index = 0; index < vertexCount(); ++index) {
        const Vector p = tform.transformPoint(position(index));
        const Vector n = cofactor.transformVector(normal(index));
        Vertex& vertex = vertices_[index];
        vertex.coords[0] = p.x;
        vertex.coords[1] = p.y;
        vertex.coords[2] = p.z;
        vertex.normal[0] = n.x;
        vertex.normal[1] = n.y;
        vertex.normal[2] = n.z;
        geometryChanged();
    }
    // Triangles are untouched, so only the vertex mark drops.
    verticesValid_ = 0;
}

// Each position is looked up once per vertex rather than once per triangle corner, and
// each length is taken once: models bring tens of thousands of vertices.
void Surface::updateNormals() {
    // groupOf[i] is the group of vertex i's position, so that all vertices at one position add
    // into one sum.
    PositionGroups groups(vertices_.size() + 1);
    std::vector<int> groupOf(vertices_.size());
    for (int index = 0; index < vertexCount(); ++index)
        groupOf[index] = groups.groupOf(position(index));
    std::vector<Vector> sums(groups.count());
    for (const Triangle& triangle : triangles_) {
        const Vector p0 = position(triangle.verts[0]), p1 = position(triangle.verts[1]),
                     p2 = position(triangle.verts[2]);
        const Vector n = (p1 - p0).cross(p2 - p0);
        const float length = n.length();
        // The negated test also skips a NaN length.
        if (!(length > 1e-6f)) continue;
        const Vector unit = n / length;
        // Each corner adds the same unit normal, so a triangle counts once per corner whatever its
        // area.
        for (const std::uint16_t corner : triangle.verts) {
            // A corner outside the surface stands at the origin, as position() has it.
            const int group = hasVertex(corner) ? groupOf[corner] : groups.groupOf(Vector());
            // A lookup of the origin can yield a group number beyond those counted when sums was
            // sized, so sums grows to hold it.
            if (group >= static_cast<int>(sums.size())) sums.resize(group + 1);
            sums[group] = sums[group] + unit;
        }
    }
    for (int index = 0; index < vertexCount(); ++index) {
        const Vector& sum = sums[groupOf[index]];
        const float length = sum.length();
        // A vertex that no triangle with area touches has no direction to take.
        if (!(length > 0)) continue;
        const Vector n = sum / length;
        float* normal = vertices_[index].normal;
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
    }
    verticesValid_ = 0;
}

namespace {

// The triangle's indices, or a point at vertex 0 when it names a vertex not uploaded.
void writeTriangle(gxMesh* mesh, int index, const Surface::Triangle& triangle, int vertexTotal) {
    // The indices are unsigned 16-bit, so only the upper bound needs checking.
    const std::uint16_t* v = triangle.verts;
    if (v[0] < vertexTotal && v[1] < vertexTotal && v[2] < vertexTotal)
        mesh->setTriangle(index, v[0], v[1], v[2]);
    else
        mesh->setTriangle(index, 0, 0, 0);
}

void skinVertex(const Surface::Vertex& vertex, const std::vector<Surface::BoneRecord>& records,
                DeviceVertex& out) {
    // Copies colour and texture coordinates unchanged; position and normal are overwritten below.
    std::memcpy(&out, &vertex, sizeof(DeviceVertex));
    const Vector position(vertex.coords[0], vertex.coords[1], vertex.coords[2]);
    const Vector normal(vertex.normal[0], vertex.normal[1], vertex.normal[2]);
    Vector skinnedPosition, skinnedNormal;
    // bones[0] empty means no bone, so record 0 is used; bones[1] empty means exactly one bone.
    if (vertex.bones[0] == noBone || vertex.bones[1] == noBone) {
        // One bone moves the vertex fully, whatever its weight says.
        const Surface::BoneRecord& bone = records[vertex.bones[0] == noBone ? 0 : vertex.bones[0]];
        skinnedPosition = bone.tform.transformPoint(position);
        skinnedNormal = bone.normals.transformVector(normal);
    } else {
        // For example, bones {2, 5} with weights {0.25, 0.75} give 0.25 * T2(p) + 0.75 * T5(p).
        for (int slot = 0; slot < 4 && vertex.bones[slot] != noBone; ++slot) {
            const Surface::BoneRecord& bone = records[vertex.bones[slot]];
            const float weight = vertex.weights[slot];
            skinnedPosition = skinnedPosition + bone.tform.transformPoint(position) * weight;
            skinnedNormal = skinnedNormal + bone.normals.transformVector(normal) * weight;
        }
        skinnedNormal = skinnedNormal.normalized();
    }
    out.x = skinnedPosition.x;
    out.y = skinnedPosition.y;
    out.z = skinnedPosition.z;
    out.nx = skinnedNormal.x;
    out.ny = skinnedNormal.y;
    out.nz = skinnedNormal.z;
}

} // namespace

// A mesh already large enough is reused. Growing adds half the old capacity as spare room: 100
// vertices with 120 needed become 170.
gxMesh* Surface::deviceMesh(gxGraphics* graphics, int vertexTotal, int triangleTotal) {
    if (mesh_ && meshVertexCapacity_ >= vertexTotal && meshTriangleCapacity_ >= triangleTotal)
        return mesh_;
    if (mesh_) {
        graphics->freeMesh(mesh_);
        mesh_ = nullptr;
        meshVertexCapacity_ = vertexTotal + meshVertexCapacity_ / 2;
        meshTriangleCapacity_ = triangleTotal + meshTriangleCapacity_ / 2;
    } else {
        meshVertexCapacity_ = vertexTotal;
        meshTriangleCapacity_ = triangleTotal;
    }
    // A null result leaves mesh_ null, so the next call takes the fresh branch and tries again.
    mesh_ = graphics->createMesh(meshVertexCapacity_, meshTriangleCapacity_, 0);
    return mesh_;
}

// mesh_ must already be locked, with its vertices written.
void Surface::finishUpload(int vertexTotal, int triangleTotal) {
    for (int index = 0; index < triangleTotal; ++index)
        writeTriangle(mesh_, index, triangles_[index], vertexTotal);
    mesh_->unlock();
    // Matching marks let getMesh return mesh_ without uploading until something changes.
    verticesValid_ = vertexTotal;
    trianglesValid_ = triangleTotal;
}

gxMesh* Surface::uploadMesh(gxGraphics* graphics, const std::vector<BoneRecord>& records) {
    const int vertexTotal = vertexCount(), triangleTotal = triangleCount();
    if (!deviceMesh(graphics, vertexTotal, triangleTotal)) return nullptr;
    DeviceVertex* out = mesh_->lock(true);
    for (int index = 0; index < vertexTotal; ++index)
        skinVertex(vertices_[index], records, out[index]);
    finishUpload(vertexTotal, triangleTotal);
    return mesh_;
}

gxMesh* Surface::getMesh(gxGraphics* graphics) {
    const int vertexTotal = vertexCount(), triangleTotal = triangleCount();
    // A surface that never held anything has both marks and counts at 0, and so returns the
    // still-null mesh_.
    if (verticesValid_ == vertexTotal && trianglesValid_ == triangleTotal) return mesh_;
    if (!deviceMesh(graphics, vertexTotal, triangleTotal)) return nullptr;
    DeviceVertex* out = mesh_->lock(true);
    for (int index = 0; index < vertexTotal; ++index)
        std::memcpy(&out[index], &vertices_[index], sizeof(DeviceVertex));
    finishUpload(vertexTotal, triangleTotal);
    return mesh_;
}
