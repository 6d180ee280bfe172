// The peer of engine.c: the same level file read by Irrlicht 1.8's loader of the version-46
// format through a null-driver device (getMesh). Its loader does not survive reading a level
// again after the mesh left the cache, so each read has a fresh device, made and dropped
// outside the clock.
#include "bench_hosted.h"

#include <irrlicht.h>

#include <string>

namespace {

irr::IrrlichtDevice* nullDevice() {
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_NONE;
    irr::IrrlichtDevice* device = irr::createDeviceEx(parameters);
    if (!device) {
        std::fprintf(stderr, "peer: no device\n");
        std::exit(1);
    }
    return device;
}

} // namespace

int main(int argc, char** argv) {
    benchStart(argc, argv);
    const std::string program = argv[0];
    const std::string path = program.substr(0, program.rfind('/') + 1) + "level.bsp";

    const int loads = benchCount(20);
    double total = 0;
    for (int load = 0; load < loads; ++load) {
        irr::IrrlichtDevice* device = nullDevice();
        const double start = benchNow();
        irr::scene::IAnimatedMesh* mesh = device->getSceneManager()->getMesh(path.c_str());
        if (!mesh) {
            std::fprintf(stderr, "peer: cannot load the level\n");
            return 1;
        }
        device->getSceneManager()->getMeshCache()->removeMesh(mesh);
        total += benchNow() - start;
        device->drop();
    }
    benchRow("LoadBSP 20000 faces", loads, total);
    benchEnd();
    return 0;
}
