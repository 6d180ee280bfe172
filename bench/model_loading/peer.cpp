// Irrlicht 1.8's own readers load each file through the scene manager of a null-driver
// device, as a program would with getMesh; the mesh is then taken out of the mesh cache,
// so that every load reads the file again and frees what it made.
#include "bench_hosted.h"
#include "models.h"

#include <irrlicht.h>

using namespace irr;

int main(int argc, char** argv) {
    benchStart(argc, argv);
    SIrrlichtCreationParameters parameters;
    parameters.DriverType = video::EDT_NULL;
    parameters.LoggingLevel = ELL_NONE;
    IrrlichtDevice* device = createDeviceEx(parameters);
    if (!device) {
        fprintf(stderr, "peer: no null device\n");
        return 1;
    }
    scene::ISceneManager* scene = device->getSceneManager();
    const int loads = benchCount(20);
    for (const BenchModel& model : benchModels) {
        char path[4096];
        benchModelPath(argv[0], model.file, path, sizeof path);
        const double start = benchNow();
        for (int load = 0; load < loads; ++load) {
            scene::IAnimatedMesh* mesh = scene->getMesh(path);
            if (!mesh) {
                fprintf(stderr, "peer: cannot load %s\n", path);
                return 1;
            }
            scene->getMeshCache()->removeMesh(mesh);
        }
        benchRow(model.row, loads, benchNow() - start);
    }
    device->drop();
    benchEnd();
    return 0;
}
