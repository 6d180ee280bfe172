/* A camera flying over a 1024 x 1024 terrain (flight.h) drawn by RenderWorld with a
   detail level of 10,000 triangles and geomorphing. The same flight is timed twice, once
   beside each peer (peer.cpp: the full grid drawn directly with OpenGL, and Irrlicht's
   terrain scene node); the rows whose names say "triangles" carry the mean triangles a
   frame in place of milliseconds. */
#include "../common/bench_program.h"
#include "flight.h"

static int camera, terrain;

static void build(void) {
    int x, z;
    Graphics3D(flightWidth, flightHeight, 32, 2);
    camera = CreateCamera(0);
    CameraRange(camera, flightNear, flightFar);
    RotateEntity(camera, flightPitch, 0, 0, 0);
    terrain = CreateTerrain(flightSize, 0);
    ScaleEntity(terrain, 1, flightHeightScale, 1, 0);
    TerrainDetail(terrain, flightDetail, 1);
    /* Half a step up, so that each stored byte is exactly the map's. */
    for (z = 0; z < flightSize; ++z)
        for (x = 0; x < flightSize; ++x)
            ModifyTerrain(terrain, x, z, (flightHeightByte(x, z) + 0.5f) / 255.0f, 0);
    /* The first render builds the error tree. */
    PositionEntity(camera, flightX(0), flightAltitude, flightZ(0), 0);
    RenderWorld(1);
}

static void fly(const char* timeRow, const char* triangleRow) {
    int frame, triangles = 0, start;
    const int frames = benchCount(flightFrames);
    start = MilliSecs();
    for (frame = 0; frame < frames; ++frame) {
        PositionEntity(camera, flightX(frame), flightAltitude, flightZ(frame), 0);
        RenderWorld(1);
        triangles += TrisRendered();
    }
    benchRow(timeRow, frames, MilliSecs() - start);
    benchRow(triangleRow, frames, triangles / frames);
}

void __MAIN(void) {
    benchStart();
    build();
    fly("Terrain flight 1024 vs GL full grid", "  triangles a frame (not ms) vs GL grid");
    fly("Terrain flight 1024 vs Irrlicht node", "  triangles a frame (not ms) vs Irrlicht");
    EndGraphics();
    benchEnd();
}
