/*
 * Model-loading commands that load nothing: each deletes the file-name string it receives, and
 * both loaders return 0.
 */
#include "scene3d/world/pending_commands.h"

// Model loading.
void LoaderMatrix(RuntimeString* file_ext, float, float, float, float, float, float, float, float,
                  float) {
    delete file_ext;
}
int LoadMesh(RuntimeString* file, int) {
    delete file;
    return 0;
}
int LoadAnimMesh(RuntimeString* file, int) {
    delete file;
    return 0;
}
