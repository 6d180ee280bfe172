/* UpdateWorld with 1,000 moving spheres against a level of 20,000 triangles (level.h):
   each sphere is a pivot of radius 0.5 that slides on the polygons of the level's mesh.
   A frame moves every sphere by its step and updates the world. peer.cpp moves the same
   spheres with Irrlicht's collision-response animators. */
#include "../common/bench_program.h"
#include "level.h"

enum { sphereType = 1, levelType = 2 };

static int levelSurface;
static int spheres[sphereCount];
static float steps[sphereCount][3];

static void addVertex(float x, float y, float z) { AddVertex(levelSurface, x, y, z, 0, 0, 1); }

static void addTriangle(int v0, int v1, int v2) { AddTriangle(levelSurface, v0, v1, v2); }

static void frame(void) {
    int s;
    for (s = 0; s < sphereCount; ++s)
        TranslateEntity(spheres[s], steps[s][0], steps[s][1], steps[s][2], 0);
    UpdateWorld(1);
}

void __MAIN(void) {
    int s, i, n;
    float x, y, z;
    benchStart();
    Graphics3D(160, 120, 0, 2);

    const int level = CreateMesh(0);
    levelSurface = CreateSurface(level, 0);
    levelBuild(addVertex, addTriangle);
    EntityType(level, levelType, 0);
    for (s = 0; s < sphereCount; ++s) {
        spheres[s] = CreatePivot(0);
        sphereStart(s, &x, &y, &z);
        PositionEntity(spheres[s], x, y, z, 0);
        EntityRadius(spheres[s], sphereRadius, sphereRadius);
        EntityType(spheres[s], sphereType, 0);
        sphereStep(s, &steps[s][0], &steps[s][1], &steps[s][2]);
    }
    Collisions(sphereType, levelType, 2, 2);

    /* An untimed first frame: the level's collider is built by the first sweep. */
    frame();
    n = benchCount(100);
    benchBegin();
    for (i = 0; i < n; ++i) frame();
    benchRow("UpdateWorld 1000 spheres, 20000 triangles", n, MilliSecs() - benchStartTime);

    EndGraphics();
    benchEnd();
}
