#pragma once

// The mesh, surface and vertex commands of the 3D module. Mesh handles are checked (with
// a debugger) to exist and to be meshes; surface handles are never checked. Vertex and
// triangle indices count from 0, GetSurface's from 1.

int CreateMesh(int parent);
int CreateCube(int parent);
int CreateSphere(int segments, int parent);
int CreateCylinder(int segments, int solid, int parent);
int CreateCone(int segments, int solid, int parent);
int CopyMesh(int mesh, int parent);
void ScaleMesh(int mesh, float x_scale, float y_scale, float z_scale);
void RotateMesh(int mesh, float pitch, float yaw, float roll);
void PositionMesh(int mesh, float x, float y, float z);
void FitMesh(int mesh, float x, float y, float z, float width, float height, float depth,
             int uniform);
void FlipMesh(int mesh);
void PaintMesh(int mesh, int brush);
void AddMesh(int source_mesh, int dest_mesh);
void UpdateNormals(int mesh);
void LightMesh(int mesh, float red, float green, float blue, float range, float x, float y,
               float z);
float MeshWidth(int mesh);
float MeshHeight(int mesh);
float MeshDepth(int mesh);
int MeshesIntersect(int mesh_a, int mesh_b);
int CountSurfaces(int mesh);
int GetSurface(int mesh, int surface_index);
int FindSurface(int mesh, int brush);
int CreateSurface(int mesh, int brush);

// Surfaces and vertices. Setters given an index outside the surface change nothing;
// readers without a debugger give 0 for one.
int GetSurfaceBrush(int surface);
void ClearSurface(int surface, int clear_vertices, int clear_triangles);
void PaintSurface(int surface, int brush);
int AddVertex(int surface, float x, float y, float z, float u, float v, float w);
int AddTriangle(int surface, int v0, int v1, int v2);
void VertexCoords(int surface, int index, float x, float y, float z);
void VertexNormal(int surface, int index, float nx, float ny, float nz);
void VertexColor(int surface, int index, float red, float green, float blue, float alpha);
void VertexTexCoords(int surface, int index, float u, float v, float w, int coord_set);
int CountVertices(int surface);
int CountTriangles(int surface);
float VertexX(int surface, int index);
float VertexY(int surface, int index);
float VertexZ(int surface, int index);
float VertexNX(int surface, int index);
float VertexNY(int surface, int index);
float VertexNZ(int surface, int index);
float VertexRed(int surface, int index);
float VertexGreen(int surface, int index);
float VertexBlue(int surface, int index);
float VertexAlpha(int surface, int index);
float VertexU(int surface, int index, int coord_set);
float VertexV(int surface, int index, int coord_set);
float VertexW(int surface, int index, int coord_set);
int TriangleVertex(int surface, int index, int vertex);
