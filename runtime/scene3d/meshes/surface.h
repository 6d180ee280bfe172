#pragma once

#include "scene3d/geometry/transform.h"
#include "scene3d/geometry/vector.h"
#include "scene3d/materials/brush.h"

#include "platform/memory/guarded_blocks.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

struct MeshRep;
class gxGraphics;
class gxMesh;

// The unit of geometry of a mesh: vertices and triangles drawn with one brush. Every
// change that moves geometry raises its rep's geometry counter (bounds and collider
// follow it); normal, colour and texture-coordinate changes do not. The drawn copy is a
// gxMesh rewritten whole whenever anything changed since the last upload.
//
// Vertex setters and getters refuse an index outside the surface: they change nothing,
// and read as zeros.
class Surface {
public:
    // The first 44 bytes are a DeviceVertex, so that an upload copies them unchanged.
    struct Vertex {
        float coords[3];
        float normal[3];
        std::uint32_t color;
        float texCoords[2][2];
        // 0xff ends the list; 0xff first: no bone.
        std::uint8_t bones[4];
        float weights[4];
    };
    struct Triangle {
        std::uint16_t verts[3];
    };
    // What a bone does to the vertices it weighs on as a skinned mesh is drawn: positions
    // by tform, normals by the cofactor of its matrix.
    struct BoneRecord {
        Transform tform;
        Matrix normals;
    };

    explicit Surface(MeshRep* owner);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void setBrush(const Brush& brush);
    const Brush& getBrush() const { return brush_; }

    // Raises the geometry counter even when both flags are false.
    void clear(bool clearVertices, bool clearTriangles);
    // A white vertex without normal or bones, (u, v) in both coordinate sets.
    int addVertex(float x, float y, float z, float u, float v);
    int addVertex(const Vertex& vertex);
    // Each index is cut to its low 16 bits.
    int addTriangle(int v0, int v1, int v2);
    // Room for so many vertices and triangles in all, for a builder that knows how many
    // it will add. Changes nothing that can be seen.
    void reserve(int vertices, int triangles);

    void setCoords(int index, const Vector& position);
    void setNormal(int index, const Vector& normal);
    void setColor(int index, std::uint32_t argb);
    // Coordinate set 0 or 1; another set changes nothing.
    void setTexCoords(int index, int set, float u, float v);
    // Each channel is floor(value * 255) clamped to 0..255; alpha becomes 255.
    void setVertexRGB(int index, const Vector& rgb);
    // Each channel's byte / 255.
    Vector getVertexColor(int index) const;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size()); }
    bool hasVertex(int index) const { return index >= 0 && index < vertexCount(); }
    bool hasTriangle(int index) const { return index >= 0 && index < triangleCount(); }
    const Vertex& vertex(int index) const { return vertices_[index]; }
    const Triangle& triangle(int index) const { return triangles_[index]; }
    Vector position(int index) const;
    Vector normal(int index) const;

    // Swaps the last two corners of every triangle and negates every normal.
    void flip();
    // Positions by the transform, normals by the cofactor of its matrix, not renormalised.
    void transform(const Transform& tform);
    // Vertices at one position (within 1e-6 per axis) share the normalised sum of the
    // unit normals of the triangles there; triangles without area add nothing, and a
    // vertex that no triangle with area touches keeps its normal.
    void updateNormals();

    // The up-to-date gxMesh of the surface, made by graphics when needed; null while the
    // surface has never held anything, or when graphics cannot make one (the next call
    // tries again). A triangle that names a vertex the surface does not have is uploaded
    // as a point at vertex 0, so the draw reads only vertices the surface holds.
    gxMesh* getMesh(gxGraphics* graphics);
    // The vertices deformed by their bones into the gxMesh, rewritten whole at every call:
    // a vertex without bones follows record 0, one with a single bone follows it fully,
    // others the weighted sum of theirs (normal renormalised). records must cover every
    // bone index the vertices name. Null when graphics cannot make the gxMesh.
    gxMesh* uploadMesh(gxGraphics* graphics, const std::vector<BoneRecord>& records);
    int meshVertexCapacity() const { return meshVertexCapacity_; }
    int meshTriangleCapacity() const { return meshTriangleCapacity_; }

private:
    // The sanitized engine keeps the vertices in a guarded block: growing leaves room
    // after the last vertex, which a setter gives back before it writes, so that a write
    // one vertex past the end faults. Elsewhere the same as hasVertex.
    bool writableVertex(int index);
    void touchVertex(int index);
    void geometryChanged();
    // The gxMesh, made (or remade with room to grow when too small) to hold the given
    // counts; null when graphics cannot make one.
    gxMesh* deviceMesh(gxGraphics* graphics, int vertexTotal, int triangleTotal);
    // Writes the triangles into the locked gxMesh and unlocks it: the upload is current.
    void finishUpload(int vertexTotal, int triangleTotal);

    Brush brush_;
    gxMesh* mesh_ = nullptr;
    std::vector<Vertex,
                std::conditional_t<blocksGuarded, GuardedAllocator<Vertex>, std::allocator<Vertex>>>
        vertices_;
    std::vector<Triangle> triangles_;
    int meshVertexCapacity_ = 0, meshTriangleCapacity_ = 0;
    int verticesValid_ = 0, trianglesValid_ = 0;
    MeshRep* owner_;
};

static_assert(sizeof(Surface::Vertex) == 64, "surface vertices are 64 bytes");
