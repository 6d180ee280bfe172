#include "scene3d/loaders/mesh_loader.h"

#include "scene3d/meshes/mesh.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

const std::uint8_t noBone = 0xff;
const int boneSlots = 4;
const int maxSurfaceVertices = 0x10000;

struct Build {
    std::vector<Surface::Vertex> vertices;
    // Three vertex indices a triangle, so that a reader's run of them is one copy.
    std::map<Brush, std::vector<int>> triangles;
};

std::vector<Build> builds;

Build& current() { return builds.back(); }

void normaliseWeights(Surface::Vertex& vertex) {
    if (vertex.bones[0] == noBone) return;
    float sum = 0;
    for (int slot = 0; slot < boneSlots && vertex.bones[slot] != noBone; ++slot)
        sum += vertex.weights[slot];
    // Weights that add up to nothing (a damaged file) are left as they are.
    if (!(sum > 0)) return;
    const float scale = 1 / sum;
    for (float& weight : vertex.weights) weight *= scale;
}

// Appends one brush's triangles to the mesh, copying each vertex they use once per
// surface.
void buildSurface(Mesh& mesh, const Brush& brush, const std::vector<int>& triangles,
                  const std::vector<Surface::Vertex>& vertices) {
    Surface* surface = mesh.findSurface(brush);
    if (!surface) surface = mesh.createSurface(brush);
    // The surface index of each build vertex, -1 while unused: one slot per vertex is
    // cheaper than a tree when models bring tens of thousands of them.
    const int count = static_cast<int>(vertices.size());
    std::vector<int> mapped(vertices.size(), -1);
    // The surface gets its room at once: the vertices the triangles use, up to what one
    // surface holds.
    int used = 0;
    for (int index : triangles) {
        if (index < 0 || index >= count || mapped[index] == 0) continue;
        mapped[index] = 0;
        ++used;
    }
    std::fill(mapped.begin(), mapped.end(), -1);
    surface->reserve(surface->vertexCount() + std::min(used, maxSurfaceVertices),
                     surface->triangleCount() + static_cast<int>(triangles.size() / 3));
    for (size_t at = 0; at < triangles.size(); at += 3) {
        const int* triangle = &triangles[at];
        int unmapped = 0;
        bool inside = true;
        for (int corner = 0; corner < 3; ++corner) {
            const int index = triangle[corner];
            if (index < 0 || index >= count)
                inside = false;
            else if (mapped[index] < 0)
                ++unmapped;
        }
        if (!inside) continue;
        if (surface->vertexCount() + unmapped > maxSurfaceVertices) {
            surface = mesh.createSurface(brush);
            std::fill(mapped.begin(), mapped.end(), -1);
        }
        int corners[3];
        for (int corner = 0; corner < 3; ++corner) {
            int& mappedIndex = mapped[triangle[corner]];
            if (mappedIndex < 0) mappedIndex = surface->addVertex(vertices[triangle[corner]]);
            corners[corner] = mappedIndex;
        }
        surface->addTriangle(corners[0], corners[1], corners[2]);
    }
}

} // namespace

namespace MeshLoader {

Surface::Vertex newVertex() {
    Surface::Vertex vertex{};
    vertex.color = 0xffffffff;
    vertex.bones[0] = noBone;
    return vertex;
}

void begin() { builds.emplace_back(); }

int vertexCount() { return static_cast<int>(current().vertices.size()); }

void addVertex(const Surface::Vertex& vertex) { current().vertices.push_back(vertex); }

Surface::Vertex& vertex(int index) { return current().vertices[index]; }

void reserveVertices(int count) {
    if (count > 0) current().vertices.reserve(current().vertices.size() + count);
}

void addTriangle(int v0, int v1, int v2, const Brush& brush) {
    std::vector<int>& triangles = current().triangles[brush];
    triangles.insert(triangles.end(), {v0, v1, v2});
}

void addTriangles(std::vector<int> indices, const Brush& brush) {
    indices.resize(indices.size() - indices.size() % 3);
    std::vector<int>& triangles = current().triangles[brush];
    if (triangles.empty())
        triangles.swap(indices);
    else
        triangles.insert(triangles.end(), indices.begin(), indices.end());
}

void addBoneWeight(int vertexIndex, float weight, int bone) {
    if (vertexIndex < 0 || vertexIndex >= vertexCount()) return;
    Surface::Vertex& target = vertex(vertexIndex);
    int slot = 0;
    while (slot < boneSlots && target.bones[slot] != noBone && !(target.weights[slot] < weight))
        ++slot;
    if (slot == boneSlots) return;
    for (int later = boneSlots - 1; later > slot; --later) {
        target.bones[later] = target.bones[later - 1];
        target.weights[later] = target.weights[later - 1];
    }
    target.bones[slot] = static_cast<std::uint8_t>(bone);
    target.weights[slot] = weight;
}

void end(Mesh* mesh) {
    Build& build = current();
    if (mesh) {
        for (Surface::Vertex& each : build.vertices) normaliseWeights(each);
        for (const auto& [brush, triangles] : build.triangles)
            buildSurface(*mesh, brush, triangles, build.vertices);
    }
    builds.pop_back();
}

int openBuilds() { return static_cast<int>(builds.size()); }

} // namespace MeshLoader
