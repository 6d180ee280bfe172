/* A walk through the generated level of 20,000 faces (make_bsp_level.cpp, kept beside the
   program) by RenderWorld: each frame draws only the faces of the rooms that the camera's
   room sees and that lie in view. The second row gives the faces drawn per frame in place
   of milliseconds; peer.cpp draws every face of the same level each frame. */
#include "../common/bench_program.h"
#include "walk.h"

void __MAIN(void) {
    int level, camera, frame, start, frames, faces = 0;
    benchStart();
    frames = benchCount(400);
    Graphics3D(walkWidth, walkHeight, 0, 2);
    level = LoadBSP(_ebStrConcat(SystemProperty(_ebStrConst("appdir")), _ebStrConst("level.bsp")),
                    0, 0);
    if (!level) RuntimeError(_ebStrConst("cannot load the level"));
    camera = CreateCamera(0);
    CameraRange(camera, 1, 20000);
    start = MilliSecs();
    for (frame = 0; frame < frames; ++frame) {
        PositionEntity(camera, 0, 0, walkPosition(frame, frames), 0);
        RenderWorld(1);
        faces += TrisRendered();
    }
    benchRow("walk frame 320x240", frames, MilliSecs() - start);
    benchRow("faces drawn per frame (a count)", frames, faces / frames);
    EndGraphics();
    benchEnd();
}
