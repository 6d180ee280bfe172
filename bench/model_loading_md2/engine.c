/* Model loading, MD2: LoadMD2 of the generated 200-frame model (make_md2.c, kept beside
   the program), each load followed by FreeEntity. peer.cpp loads the same file with the
   MD2 loader of the 3D scene library, through its null driver. */
#include "../common/bench_program.h"

void __MAIN(void) {
    static struct RuntimeString* path;
    int i, n, start, model;
    _ebStrStore(&path,
                _ebStrConcat(SystemProperty(_ebStrConst("appdir")), _ebStrConst("model.md2")));
    benchStart();
    n = benchCount(200);
    Graphics3D(640, 480, 0, 2);
    start = MilliSecs();
    for (i = 0; i < n; ++i) {
        model = LoadMD2(_ebStrLoad(&path), 0);
        if (!model || MD2AnimLength(model) != 200)
            RuntimeError(_ebStrConst("cannot load the model"));
        FreeEntity(model);
    }
    benchRow("LoadMD2 200 frames, 500 vertices", n, MilliSecs() - start);
    EndGraphics();
    benchEnd();
}
