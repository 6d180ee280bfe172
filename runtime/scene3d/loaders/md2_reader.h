#pragma once

#include "scene3d/geometry/box.h"
#include "scene3d/geometry/vector.h"

#include <cstdint>
#include <vector>

// An MD2 file as the model draws it: the file's vertex and texture-coordinate pairs
// merged into output vertices, axes reordered from the file's (x, y, z) to (y, z, x).

// One output vertex of one frame: the bytes of its position on the reordered axes and
// the index of its normal (below md2NormalCount).
struct MD2PackedVertex {
    uint8_t x, y, z, normal;
};

struct MD2FrameData {
    Vector scale;
    Vector translation;
    std::vector<MD2PackedVertex> vertices; // one per output vertex

    // byte * scale + translation, per axis.
    Vector position(const MD2PackedVertex& vertex) const {
        return {vertex.x * scale.x + translation.x, vertex.y * scale.y + translation.y,
                vertex.z * scale.z + translation.z};
    }
};

struct MD2Data {
    std::vector<MD2FrameData> frames;
    std::vector<float> texCoords;    // u, v per output vertex
    std::vector<uint16_t> triangles; // three output vertex indices each, in file order
    Box bounds;                      // every position of every frame
    int vertexCount() const { return static_cast<int>(texCoords.size() / 2); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

// Reads the bytes of an MD2 file (identifier "IDP2", version 8). False, leaving out
// untouched, when the file is of another kind or version, is cut short, or its counts,
// offsets and indices disagree: a region past the end of the file, a triangle naming a
// vertex or texture coordinate the file does not have, a normal index past the table, a
// skin size that is not positive, or more output vertices than 16-bit indices reach.
bool readMD2(const std::vector<uint8_t>& bytes, MD2Data& out);
