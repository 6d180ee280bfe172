/*
 * Puts surface editing and queries into the integer-handle commands that scripts call. Reads go
 * through surfaceForReading or surfaceForCoordinates, which need 3D mode and raise errors for bad
 * indices only while the debug flag is set. With the flag off they still guard on their own and
 * return 0. Writes are forwarded unchecked and rely on the Surface setters ignoring out-of-range
 * indices. Colour channels travel as 0..255 values, and alpha as 0..1.
 */
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "scene3d/materials/brush.h"
#include "scene3d/materials/command_checks.h"
#include "scene3d/meshes/mesh_commands.h"
#include "scene3d/meshes/surface.h"
#include "scene3d/world/command_frame.h"

#include <algorithm>
#include <cstdint>

namespace {

// About 1/255, which turns an alpha byte back into 0..1.
constexpr float perByte = 0.003921569f;

Surface* surfaceOf(int handle) { return objectOfHandle<Surface>(handle); }

// "3D Graphics mode not set", then "Vertex index out of range".
Surface* surfaceForReading(int handle, int index) {
    check3DMode();
    Surface* surface = surfaceOf(handle);
    // With debug off, a bad index gets through, and each reader must then guard for itself.
    if (debugFlag() && !surface->hasVertex(index)) raiseRuntimeError("Vertex index out of range");
    return surface;
}

// The vertex checks, then "Texture coordinate set out of range".
Surface* surfaceForCoordinates(int handle, int index, int set) {
    Surface* surface = surfaceForReading(handle, index);
    if (debugFlag() && set != 0 && set != 1)
        raiseRuntimeError("Texture coordinate set out of range");
    return surface;
}

// A colour component clamped to 0..255 and truncated.
std::uint32_t colourByte(float value) {
    // Truncates: 127.9 gives 127 and -5 gives 0.
    return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 255.0f));
}

// Returns the raw channel byte, 0..255, as a float. The hasVertex guard is needed because vertex()
// indexes without checking.
float colourChannel(int handle, int index, int shift) {
    Surface* surface = surfaceForReading(handle, index);
    if (!surface->hasVertex(index)) return 0;
    return static_cast<float>(surface->vertex(index).color >> shift & 0xff);
}

// Both guards repeat the debug checks, since vertex() and texCoords[set] index directly; component
// 0 is u and 1 is v.
float texCoord(int handle, int index, int set, int component) {
    Surface* surface = surfaceForCoordinates(handle, index, set);
    if (!surface->hasVertex(index) || (set != 0 && set != 1)) return 0;
    return surface->vertex(index).texCoords[set][component];
}

} // namespace

// The brush is copied into a new handle, so later changes to either one leave the other as it is.
int GetSurfaceBrush(int surface) { return issueBrush(new Brush(surfaceOf(surface)->getBrush())); }

void ClearSurface(int surface, int clearVertices, int clearTriangles) {
    surfaceOf(surface)->clear(clearVertices != 0, clearTriangles != 0);
}

void PaintSurface(int surface, int brush) { surfaceOf(surface)->setBrush(*checkedBrush(brush)); }

// w is accepted for the signature's sake and not kept.
int AddVertex(int surface, float x, float y, float z, float u, float v, float) {
    return surfaceOf(surface)->addVertex(x, y, z, u, v);
}

int AddTriangle(int surface, int v0, int v1, int v2) {
    return surfaceOf(surface)->addTriangle(v0, v1, v2);
}

void VertexCoords(int surface, int index, float x, float y, float z) {
    surfaceOf(surface)->setCoords(index, Vector(x, y, z));
}

void VertexNormal(int surface, int index, float nx, float ny, float nz) {
    surfaceOf(surface)->setNormal(index, Vector(nx, ny, nz));
}

// Alpha is the one channel taken as 0..1 and scaled: 0.5 gives 127.5, which truncates to 127.
void VertexColor(int surface, int index, float red, float green, float blue, float alpha) {
    surfaceOf(surface)->setColor(index, colourByte(alpha * 255) << 24 | colourByte(red) << 16 |
                                            colourByte(green) << 8 | colourByte(blue));
}

// An invalid coordSet is ignored by setTexCoords; the w argument is dropped.
void VertexTexCoords(int surface, int index, float u, float v, float, int coordSet) {
    surfaceOf(surface)->setTexCoords(index, coordSet, u, v);
}

int CountVertices(int surface) { return surfaceOf(surface)->vertexCount(); }

int CountTriangles(int surface) { return surfaceOf(surface)->triangleCount(); }

float VertexX(int surface, int index) {
    return surfaceForReading(surface, index)->position(index).x;
}

float VertexY(int surface, int index) {
    return surfaceForReading(surface, index)->position(index).y;
}

float VertexZ(int surface, int index) {
    return surfaceForReading(surface, index)->position(index).z;
}

float VertexNX(int surface, int index) {
    return surfaceForReading(surface, index)->normal(index).x;
}

float VertexNY(int surface, int index) {
    return surfaceForReading(surface, index)->normal(index).y;
}

float VertexNZ(int surface, int index) {
    return surfaceForReading(surface, index)->normal(index).z;
}

float VertexRed(int surface, int index) { return colourChannel(surface, index, 16); }

float VertexGreen(int surface, int index) { return colourChannel(surface, index, 8); }

float VertexBlue(int surface, int index) { return colourChannel(surface, index, 0); }

float VertexAlpha(int surface, int index) { return colourChannel(surface, index, 24) * perByte; }

float VertexU(int surface, int index, int coordSet) {
    return texCoord(surface, index, coordSet, 0);
}

float VertexV(int surface, int index, int coordSet) {
    return texCoord(surface, index, coordSet, 1);
}

// Runs the same checks as VertexU, then always reports 1.
float VertexW(int surface, int index, int coordSet) {
    surfaceForCoordinates(surface, index, coordSet);
    return 1;
}

// Raises no errors: a missing triangle or a corner outside 0..2 reads as 0.
int TriangleVertex(int surface, int index, int vertex) {
    Surface* target = surfaceOf(surface);
    if (!target->hasTriangle(index) || vertex < 0 || vertex > 2) return 0;
    return target->triangle(index).verts[vertex];
}
