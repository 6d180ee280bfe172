#include "scene3d/loaders/loader_commands.h"

#include "core/boundary/command_arguments.h"
#include "scene3d/animation/animator.h"
#include "scene3d/loaders/model_file_reader.h"
#include "scene3d/loaders/model_loading.h"
#include "scene3d/meshes/mesh.h"
#include "scene3d/world/command_frame.h"

namespace {

// Every subtree before the entity that holds it, children in order: each mesh's
// geometry goes into the result where the model puts it, and every entity goes.
void collapseIntoMesh(Entity* entity, Mesh& result) {
    while (Entity* child = entity->getFirstChild()) collapseIntoMesh(child, result);
    Model* model = entity->getModel();
    if (Mesh* mesh = model ? model->getMesh() : nullptr) {
        mesh->transform(mesh->getWorldTform());
        result.add(*mesh);
    }
    delete entity;
}

} // namespace

void LoaderMatrix(RuntimeString* file_ext, float xx, float xy, float xz, float yx, float yy,
                  float yz, float zx, float zy, float zz) {
    setLoaderMatrix(take(file_ext), Matrix({xx, xy, xz}, {yx, yy, yz}, {zx, zy, zz}));
}

int LoadMesh(RuntimeString* file, int parentHandle) {
    const std::string name = take(file);
    Entity* parent = parentForNewEntity(parentHandle);
    Mesh* root = loadModelFile(name, loadStaticMesh);
    if (!root) return 0;
    Mesh* result = new Mesh;
    collapseIntoMesh(root, *result);
    return placeNewEntity(result, parent);
}

int LoadAnimMesh(RuntimeString* file, int parentHandle) {
    const std::string name = take(file);
    Entity* parent = parentForNewEntity(parentHandle);
    Mesh* root = loadModelFile(name, loadEverything);
    if (!root) return 0;
    // Posed at its first frame, not playing until the program animates it.
    if (Animator* animator = root->getAnimator()) animator->animate(Animator::loop, 0, 0, 0);
    return placeNewEntity(root, parent);
}
