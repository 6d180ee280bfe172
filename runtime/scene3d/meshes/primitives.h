#pragma once

class Brush;
class Mesh;

// Unit solids from -1 to 1 on each axis, y up, every surface drawn with the brush. The
// vertex order is fixed, since programs address primitives' vertices by index. Segment
// counts outside 2..100 (spheres) or 3..100 (cylinders, cones) are clamped into range.
Mesh* createCube(const Brush& brush);
Mesh* createSphere(const Brush& brush, int segments);
// The caps (or the cone's base) are a second surface, made only when solid.
Mesh* createCylinder(const Brush& brush, int segments, bool solid);
Mesh* createCone(const Brush& brush, int segments, bool solid);
