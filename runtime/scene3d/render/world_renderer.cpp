#include "scene3d/render/world_renderer.h"

#include "scene3d/device/gx_scene.h"
#include "scene3d/render/camera.h"
#include "scene3d/render/device_matrix.h"
#include "scene3d/render/light.h"
#include "scene3d/render/listener.h"
#include "scene3d/render/mirror.h"

int WorldRenderer::CameraOrder::operator()(Camera* camera) const { return camera->getOrder(); }

WorldRenderer::WorldRenderer() : cameras(CameraOrder{}) {}

void WorldRenderer::render(gxScene* scene, float tween) {
    visible.clear();
    lights.clear();
    mirrors.clear();
    listeners.clear();
    for (Entity* root = Entity::getFirstRoot(); root; root = root->getNextSibling())
        root->enumVisible(visible);

    for (SceneObject* object : visible) {
        if (!object->beginRender(tween)) continue;
        if (Light* light = object->getLight())
            lights.push_back(light->getGxLight());
        else if (Camera* camera = object->getCamera())
            cameras.push(camera);
        else if (Mirror* mirror = object->getMirror())
            mirrors.push_back(mirror);
        else if (Listener* listener = object->getListener())
            listeners.push_back(listener);
    }

    scene->begin(lights);
    for (; !cameras.empty(); cameras.pop()) {
        Camera* camera = cameras.top();
        if (!camera->beginCamera(scene)) continue;
        for (Mirror* mirror : mirrors) renderCamera(scene, camera, mirror);
        renderCamera(scene, camera, nullptr);
    }
    scene->end();

    for (Listener* listener : listeners) listener->update();
}

// The passes of one camera share its viewport and Z-buffer, cleared once before them; a
// mirror pass draws the world reflected in the mirror's local y = 0 plane with the
// triangle winding flipped, and nothing cuts off what lies behind the mirror.
void WorldRenderer::renderCamera(gxScene* scene, Camera* camera, Mirror* mirror) {
    Transform view = camera->getRenderTform();
    if (mirror) {
        const Transform& placed = mirror->getRenderTform();
        const Transform flip(Matrix({1, 0, 0}, {0, -1, 0}, {0, 0, 1}), {0, 0, 0});
        view = placed * flip * placed.inverse() * view;
    }
    scene->setFlippedTris(mirror != nullptr);
    const DeviceMatrix viewMatrix = deviceMatrixOf(view.inverse());
    scene->setViewMatrix(&viewMatrix);
}
