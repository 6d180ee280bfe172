#pragma once

#include "scene3d/materials/brush.h"
#include "scene3d/meshes/surface.h"

#include <vector>

class Mesh;

// The builder every model reader feeds: vertices, triangles grouped by brush, and bone
// weights, turned into a mesh's surfaces by end. Builds nest (a reader may begin a
// child mesh while its parent's is still open); each begin is matched by one end.
// Process-wide and main-thread only.
namespace MeshLoader {

// What a reader starts each vertex from: no normal, opaque white, both coordinate
// pairs (0, 0), no bones.
Surface::Vertex newVertex();

// Makes a new, empty build current; the one that was current waits for its end.
void begin();
int vertexCount();
void addVertex(const Surface::Vertex& vertex);
// Room for count more vertices, for a reader that knows how many will come.
void reserveVertices(int count);
// The vertex of the current build, to change in place; index must be below
// vertexCount.
Surface::Vertex& vertex(int index);
// Triangles of brushes that render alike (neither Brush::operator< the other) go to
// one surface. Indices are checked at end.
void addTriangle(int v0, int v1, int v2, const Brush& brush);
// The same for triangles of one brush, three indices each, with one look-up of the
// brush for them all. The first run of a brush is kept as it is given: a reader that
// moves its run in spares the copy.
void addTriangles(std::vector<int> indices, const Brush& brush);
// A vertex keeps up to four bones, sorted by falling weight: the new one goes after
// those of equal or greater weight, pushing the smallest out of a full list; one
// that would come fifth is dropped. A vertex index outside the build is ignored.
void addBoneWeight(int vertex, float weight, int bone);
// Builds the current build into the mesh (nothing when null), drops it and makes the
// one before it current. The bone weights of each vertex are scaled to sum to 1. Each
// brush's triangles join the mesh's first surface with an equal brush, or a new one;
// only the vertices they use are copied, in the order first used. A triangle naming a
// vertex the build does not have is dropped; a surface whose vertices would pass what
// 16-bit indices reach is continued in a new surface with the same brush.
void end(Mesh* mesh);

// The builds begun and not yet ended.
int openBuilds();

} // namespace MeshLoader
