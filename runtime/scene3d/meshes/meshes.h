#pragma once

// Surfaces of vertices and triangles, the meshes that share them through a rep, the
// cube, sphere, cylinder and cone, and the mesh, surface and vertex commands.
#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/mesh_commands.h"
#include "scene3d/meshes/primitives.h"
#include "scene3d/meshes/surface.h"
