#pragma once

#include "scene3d/render/order_heap.h"

#include <vector>

class Camera;
class Entity;
class Listener;
class Mirror;
class SceneObject;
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

    void renderCamera(gxScene* scene, Camera* camera, Mirror* mirror);

    std::vector<SceneObject*> visible;
    std::vector<gxLight*> lights;
    OrderHeap<Camera, CameraOrder> cameras;
    std::vector<Mirror*> mirrors;
    std::vector<Listener*> listeners;
};
