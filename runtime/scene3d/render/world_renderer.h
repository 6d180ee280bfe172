#pragma once

#include "scene3d/geometry/vector.h"
#include "scene3d/render/order_heap.h"

#include <vector>

class Camera;
class Entity;
class Listener;
class Mirror;
class Model;
class SceneObject;
struct RenderContext;
class gxLight;
class gxScene;

// Draws the world through every camera into the back buffer: collects the visible
// objects, places the lights, runs each camera (once per mirror reflected, then
// directly) and then moves the sound listener. Lists keep their storage between frames.
class WorldRenderer {
public:
    WorldRenderer();

    void render(gxScene* scene, float tween);

private:
    struct CameraOrder {
        int operator()(Camera* camera) const;
    };
    struct ModelOrder {
        int operator()(Model* model) const;
    };
    // Farthest from the pass's camera position on top.
    struct Distance {
        const WorldRenderer* renderer;
        float operator()(Model* model) const;
    };

    void renderCamera(gxScene* scene, Camera* camera, Mirror* mirror);
    // Queues the model's batches, draws the opaque ones and keeps it for the alpha pass.
    void renderModel(gxScene* scene, Model* model, const RenderContext& context);
    // Draws the alpha batches of the kept models, farthest first.
    void flushAlpha(gxScene* scene);

    std::vector<SceneObject*> visible_;
    std::vector<gxLight*> lights_;
    OrderHeap<Camera, CameraOrder> cameras_;
    std::vector<Mirror*> mirrors_;
    std::vector<Listener*> listeners_;
    OrderHeap<Model, ModelOrder> orderHeap_;
    std::vector<Model*> ordered_;  // orders not 0, largest first
    std::vector<Model*> ordinary_; // order 0, in collection order
    OrderHeap<Model, Distance> alphaHeap_;
    Vector eye_; // the camera position of the pass
};
