/* The generated level of 20,000 faces (make_bsp_level.cpp, kept beside the program) read by
   LoadBSP in a 3D mode and freed again: the file, the tree, the faces and groups, the
   collider, the four 128 x 128 lightmaps and the group meshes. peer.cpp reads the same
   file with Irrlicht's loader of the format. */
#include "../common/bench_program.h"

void __MAIN(void) {
    int load, loads;
    benchStart();
    loads = benchCount(20);
    Graphics3D(320, 240, 0, 2);
    benchBegin();
    for (load = 0; load < loads; ++load) {
        const int level = LoadBSP(
            _ebStrConcat(SystemProperty(_ebStrConst("appdir")), _ebStrConst("level.bsp")), 0, 0);
        if (!level) RuntimeError(_ebStrConst("cannot load the level"));
        FreeEntity(level);
    }
    benchRow("LoadBSP 20000 faces", loads, MilliSecs() - benchStartTime);
    EndGraphics();
    benchEnd();
}
