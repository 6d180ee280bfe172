/*
 * Renders a frame. render collects the visible objects and sorts them by kind. It then takes
 * cameras from the highest order down and gives each one pass per mirror plus a direct pass
 * through renderCamera, which draws models through renderModel and flushAlpha. eye_ is shared
 * state: renderCamera sets it, and the Distance key reads it when a model is pushed onto
 * alphaHeap_, so that heap is filled and emptied within one pass. Listeners move only after all
 * drawing.
 */
#include "scene3d/render/world_renderer.h"

#include "scene3d/device/gx_scene.h"
#include "scene3d/entities/model.h"
#include "scene3d/render/camera.h"
#include "scene3d/render/device_matrix.h"
#include "scene3d/render/light.h"
#include "scene3d/render/listener.h"
#include "scene3d/render/mirror.h"
#include "scene3d/render/render_context.h"

int WorldRenderer::CameraOrder::operator()(Camera* camera) const { return camera->getOrder(); }

int WorldRenderer::ModelOrder::operator()(Model* model) const { return model->getOrder(); }

float WorldRenderer::Distance::operator()(Model* model) const {
    // The key is evaluated during push and pop, so it uses eye_ as set by the current pass.
    return renderer->eye_.distance(model->getRenderTform().position);
}

WorldRenderer::WorldRenderer()
    : cameras_(CameraOrder{}), orderHeap_(ModelOrder{}), alphaHeap_(Distance{this}) {}

void WorldRenderer::render(gxScene* scene, float tween) {
    // clear keeps each vector's capacity for the next frame.
    visible_.clear();
    lights_.clear();
    mirrors_.clear();
    listeners_.clear();
    ordered_.clear();
    ordinary_.clear();
    for (Entity* root = Entity::getFirstRoot(); root; root = root->getNextSibling())
        root->enumVisible(visible_);

    for (SceneObject* object : visible_) {
        // An object whose beginRender returns false is left out of every list for this frame.
        if (!object->beginRender(tween)) continue;
        if (Light* light = object->getLight())
            lights_.push_back(light->getGxLight());
        else if (Camera* camera = object->getCamera())
            cameras_.push(camera);
        else if (Mirror* mirror = object->getMirror())
            mirrors_.push_back(mirror);
        else if (Listener* listener = object->getListener())
            listeners_.push_back(listener);
        else if (Model* model = object->getModel()) {
            // Any nonzero order, positive or negative, goes through the heap to be sorted.
            if (model->getOrder())
                orderHeap_.push(model);
            else
                ordinary_.push_back(model);
        }
    }
    // Draining the heap leaves ordered_ largest first; it is reused unchanged by every pass of
    // every camera.
    for (; !orderHeap_.empty(); orderHeap_.pop()) ordered_.push_back(orderHeap_.top());

    // One set of lights serves all cameras and passes.
    scene->begin(lights_);
    for (; !cameras_.empty(); cameras_.pop()) {
        Camera* camera = cameras_.top();
        if (!camera->beginCamera(scene)) continue;
        // Mirror passes run before the direct pass, on the camera's buffers as beginCamera left
        // them.
        for (Mirror* mirror : mirrors_) renderCamera(scene, camera, mirror);
        renderCamera(scene, camera, nullptr);
    }
    scene->end();

    for (Listener* listener : listeners_) listener->update();
}

// The passes of one camera share its viewport and Z-buffer, cleared once before them; a
// mirror pass draws the world reflected in the mirror's local y = 0 plane with the
// triangle winding flipped, and nothing cuts off what lies behind the mirror. Positive
// orders come first and negative ones last, both without the Z-buffer; alpha batches
// are drawn after all opaque ones, farthest first, testing Z but not writing it.
void WorldRenderer::renderCamera(gxScene* scene, Camera* camera, Mirror* mirror) {
    RenderContext context;
    context.camera = camera->getRenderTform();
    if (mirror) {
        const Transform& placed = mirror->getRenderTform();
        const Transform flip(Matrix({1, 0, 0}, {0, -1, 0}, {0, 0, 1}), {0, 0, 0});
        // The camera is carried into the mirror's space, reflected across y = 0 and carried back
        // out. With the mirror at the identity, a camera at (0, 5, 0) ends up at (0, -5, 0).
        context.camera = placed * flip * placed.inverse() * context.camera;
    }
    context.mirrored = mirror != nullptr;
    context.cameraFrustum = camera->getFrustum();
    // The world frustum is rebuilt from the reflected camera, so makePlanes turns the mirrored
    // points' planes inward again.
    context.worldFrustum = Frustum(context.cameraFrustum, context.camera);
    eye_ = context.camera.position;
    scene->setFlippedTris(context.mirrored);
    // The view matrix is the inverse of the (possibly reflected) camera Transform.
    const DeviceMatrix viewMatrix = deviceMatrixOf(context.camera.inverse());
    scene->setViewMatrix(&viewMatrix);

    auto next = ordered_.begin();
    scene->setZMode(1);
    // ordered_ is largest first, so this loop takes the positive orders, and next is left at the
    // first order below 1 for the last loop.
    for (; next != ordered_.end() && (*next)->getOrder() > 0; ++next) {
        if (!(*next)->beginCamera(eye_)) continue;
        renderModel(scene, *next, context);
        // Each ordered model's alpha batches are drawn right after it, before the next model.
        flushAlpha(scene);
    }
    scene->setZMode(0);
    for (Model* model : ordinary_)
        if (model->beginCamera(eye_)) renderModel(scene, model, context);
    scene->setZMode(2);
    // The alpha batches gathered from all order-0 models are drawn together, sorted by distance.
    flushAlpha(scene);
    scene->setZMode(1);
    // Only negative orders remain here, because order 0 never enters ordered_.
    for (; next != ordered_.end(); ++next) {
        if (!(*next)->beginCamera(eye_)) continue;
        renderModel(scene, *next, context);
        flushAlpha(scene);
    }
}

namespace {

void setModelMatrix(gxScene* scene, Model* model) {
    // A world-space model's vertices need no world matrix, so null is set instead.
    if (model->isWorldSpace()) {
        scene->setWorldMatrix(nullptr);
        return;
    }
    const DeviceMatrix world = deviceMatrixOf(model->getRenderTform());
    scene->setWorldMatrix(&world);
}

} // namespace

void WorldRenderer::renderModel(gxScene* scene, Model* model, const RenderContext& context) {
    model->render(context);
    if (!model->isQueueEmpty(Model::opaqueQueue)) {
        setModelMatrix(scene, model);
        model->flushQueue(scene, Model::opaqueQueue);
    }
    // The distance key is computed at push time against this pass's eye_.
    if (!model->isQueueEmpty(Model::alphaQueue)) alphaHeap_.push(model);
}

void WorldRenderer::flushAlpha(gxScene* scene) {
    bool identitySet = false;
    for (; !alphaHeap_.empty(); alphaHeap_.pop()) {
        Model* model = alphaHeap_.top();
        // Consecutive world-space models set the null matrix once; any other model always sets its
        // own matrix.
        if (!model->isWorldSpace() || !identitySet) setModelMatrix(scene, model);
        identitySet = model->isWorldSpace();
        model->flushQueue(scene, Model::alphaQueue);
    }
}
