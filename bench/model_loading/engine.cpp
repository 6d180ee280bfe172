// The engine's readers load each file as LoadAnimMesh has them do: through loadModelFile,
// with the conversions a 3D mode starts with and the heap set as the runtime sets it at
// its start, and the loaded tree is freed again. No 3D mode is open: the files name no
// textures, so no load needs a device.
#include "bench_hosted.h"
#include "models.h"

#include "platform/memory/heap_settings.h"
#include "scene3d/loaders/loaders.h"
#include "scene3d/meshes/meshes.h"

int main(int argc, char** argv) {
    benchStart(argc, argv);
    keepLargeBlocksInHeap();
    resetLoaderMatrices();
    const int loads = benchCount(20);
    for (const BenchModel& model : benchModels) {
        char path[4096];
        benchModelPath(argv[0], model.file, path, sizeof path);
        const double start = benchNow();
        for (int load = 0; load < loads; ++load) {
            Mesh* root = loadModelFile(path, loadEverything);
            if (!root) {
                std::fprintf(stderr, "engine: cannot load %s\n", path);
                return 1;
            }
            delete root;
        }
        benchRow(model.row, loads, benchNow() - start);
    }
    benchEnd();
    return 0;
}
