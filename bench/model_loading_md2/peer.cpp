// The peer of engine.c: the same generated model loaded by the 3D scene library's MD2
// loader (getMesh through its null driver), each mesh then dropped from the library's
// mesh cache so that the next call reads the file again, as LoadMD2 does.
#include "bench_hosted.h"

#include <irrlicht.h>

#include <libgen.h>
#include <string>

int main(int argc, char** argv) {
    benchStart(argc, argv);
    const std::string path = std::string(dirname(argv[0])) + "/model.md2";
    irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
    if (!device) {
        fprintf(stderr, "peer: no device\n");
        return 1;
    }
    device->getLogger()->setLogLevel(irr::ELL_NONE);
    irr::scene::ISceneManager* scene = device->getSceneManager();
    const int n = benchCount(200);
    const double start = benchNow();
    for (int i = 0; i < n; ++i) {
        irr::scene::IAnimatedMesh* mesh = scene->getMesh(path.c_str());
        if (!mesh || mesh->getFrameCount() == 0) {
            fprintf(stderr, "peer: cannot load the model\n");
            return 1;
        }
        scene->getMeshCache()->removeMesh(mesh);
    }
    benchRow("LoadMD2 200 frames, 500 vertices", n, benchNow() - start);
    device->drop();
    benchEnd();
    return 0;
}
