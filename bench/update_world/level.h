/* What both sides of the update_world benchmark build and move: a level of 20,000
   triangles and 1,000 spheres with their starts and their moves per frame. Every number
   is a multiple of a power of two, exact in a float whatever the compiler keeps in its
   registers, so that both sides get the very same triangles and moves. Written without a
   C library: the engine side is a program module. */
#pragma once

enum {
    levelColumns = 100, /* floor cells along x, one unit each */
    levelRows = 90,     /* floor cells along z */
    levelInnerWalls = 10,
    levelInnerWallLength = 31,
    sphereCount = 1000,
    sphereColumns = 50
};

static const float sphereRadius = 0.5f;

typedef void (*LevelVertex)(float x, float y, float z);
typedef void (*LevelTriangle)(int v0, int v1, int v2);

/* A bumpy floor: each grid corner at one of five heights from 0 to 0.5. */
static inline float levelHeight(int column, int row) {
    return (float)((column * 7 + row * 13) % 5) * 0.125f;
}

static int levelVertexCount;

/* A wall from (x0, z0) to (x1, z1), from below the floor to 3 units above it, seen from
   its right-hand side (the front face of (v1 - v0) x (v2 - v0) in a left-handed space). */
static inline void levelWall(LevelVertex vertex, LevelTriangle triangle, float x0, float z0,
                             float x1, float z1) {
    const int base = levelVertexCount;
    vertex(x0, -1, z0);
    vertex(x0, 3, z0);
    vertex(x1, -1, z1);
    vertex(x1, 3, z1);
    levelVertexCount += 4;
    triangle(base, base + 1, base + 2);
    triangle(base + 2, base + 1, base + 3);
}

/* The floor (18,000 triangles), walls round it facing in (760) and 10 walls across it
   seen from both sides (1,240): 20,000 triangles. */
static inline void levelBuild(LevelVertex vertex, LevelTriangle triangle) {
    int column, row, wall;
    levelVertexCount = 0;
    for (row = 0; row <= levelRows; ++row)
        for (column = 0; column <= levelColumns; ++column)
            vertex((float)column, levelHeight(column, row), (float)row);
    levelVertexCount = (levelColumns + 1) * (levelRows + 1);
    for (row = 0; row < levelRows; ++row)
        for (column = 0; column < levelColumns; ++column) {
            const int a = row * (levelColumns + 1) + column, b = a + levelColumns + 1;
            triangle(a, b, a + 1);
            triangle(a + 1, b, b + 1);
        }

    for (column = 0; column < levelColumns; ++column) {
        levelWall(vertex, triangle, (float)(column + 1), 0, (float)column, 0);
        levelWall(vertex, triangle, (float)column, levelRows, (float)(column + 1), levelRows);
    }
    for (row = 0; row < levelRows; ++row) {
        levelWall(vertex, triangle, 0, (float)row, 0, (float)(row + 1));
        levelWall(vertex, triangle, levelColumns, (float)(row + 1), levelColumns, (float)row);
    }

    for (wall = 0; wall < levelInnerWalls; ++wall) {
        const int start = wall * 23 % 69;
        const float z = (float)(wall * 9) + 4.5f;
        for (column = start; column < start + levelInnerWallLength; ++column) {
            levelWall(vertex, triangle, (float)column, z, (float)(column + 1), z);
            levelWall(vertex, triangle, (float)(column + 1), z, (float)column, z);
        }
    }
}

/* Sphere s starts just above the floor, in rows that keep clear of the walls across it. */
static inline void sphereStart(int s, float* x, float* y, float* z) {
    const int row = s / sphereColumns;
    *x = 1.5f + (float)(s % sphereColumns) * 1.9375f;
    *y = 1.25f;
    *z = (float)(row / 2 * 9) + (row % 2 ? 7.5f : 1.5f);
}

/* Each frame sphere s moves down onto the floor and along it, up to 1/8 unit each way. */
static inline void sphereStep(int s, float* x, float* y, float* z) {
    *x = (float)(s * 5 % 9 - 4) * 0.03125f;
    *y = -0.03125f;
    *z = (float)(s * 7 % 9 - 4) * 0.03125f;
}
