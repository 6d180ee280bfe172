// The peer of UpdateWorld: the same spheres (level.h) moved against the same triangles by
// Irrlicht 1.8, one collision-response animator per sphere (radius 0.5, no gravity) on the
// null driver. The animators share an octree triangle selector of the level's mesh, the
// faster of Irrlicht's two mesh selectors (the plain one hands every sweep all 20,000
// triangles). A frame moves every sphere's node by its step and animates the scene.
#include "bench_hosted.h"
#include "level.h"

#include <irrlicht.h>

using namespace irr;

namespace {

scene::SMeshBuffer* buffer;

void addVertex(float x, float y, float z) {
    buffer->Vertices.push_back(
        video::S3DVertex(x, y, z, 0, 1, 0, video::SColor(255, 255, 255, 255), 0, 0));
}

void addTriangle(int v0, int v1, int v2) {
    buffer->Indices.push_back(static_cast<u16>(v0));
    buffer->Indices.push_back(static_cast<u16>(v1));
    buffer->Indices.push_back(static_cast<u16>(v2));
}

scene::ISceneNode* spheres[sphereCount];
core::vector3df steps[sphereCount];
u32 animationTime = 1;

void frame(scene::ISceneManager* scene) {
    for (int s = 0; s < sphereCount; ++s)
        spheres[s]->setPosition(spheres[s]->getPosition() + steps[s]);
    scene->getRootSceneNode()->OnAnimate(++animationTime);
}

} // namespace

int main(int argc, char** argv) {
    benchStart(argc, argv);
    SIrrlichtCreationParameters parameters;
    parameters.DriverType = video::EDT_NULL;
    parameters.LoggingLevel = ELL_NONE;
    IrrlichtDevice* device = createDeviceEx(parameters);
    if (!device) {
        fputs("peer: no Irrlicht device\n", stderr);
        return 1;
    }
    scene::ISceneManager* scene = device->getSceneManager();

    buffer = new scene::SMeshBuffer();
    levelBuild(addVertex, addTriangle);
    buffer->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    mesh->recalculateBoundingBox();
    scene::IMeshSceneNode* level = scene->addMeshSceneNode(mesh);
    scene::ITriangleSelector* selector = scene->createOctreeTriangleSelector(mesh, level);
    mesh->drop();

    for (int s = 0; s < sphereCount; ++s) {
        float x, y, z;
        spheres[s] = scene->addEmptySceneNode();
        sphereStart(s, &x, &y, &z);
        spheres[s]->setPosition(core::vector3df(x, y, z));
        scene::ISceneNodeAnimator* animator = scene->createCollisionResponseAnimator(
            selector, spheres[s], core::vector3df(sphereRadius, sphereRadius, sphereRadius),
            core::vector3df(0, 0, 0));
        spheres[s]->addAnimator(animator);
        animator->drop();
        sphereStep(s, &x, &y, &z);
        steps[s].set(x, y, z);
    }
    selector->drop();

    // The animators take their starting places, then an untimed first frame as the engine's.
    scene->getRootSceneNode()->OnAnimate(animationTime);
    frame(scene);
    const int n = benchCount(100);
    const double start = benchNow();
    for (int i = 0; i < n; ++i) frame(scene);
    benchRow("UpdateWorld 1000 spheres, 20000 triangles", n, benchNow() - start);

    device->drop();
    benchEnd();
    return 0;
}
