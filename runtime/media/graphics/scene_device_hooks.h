#pragma once

class gxGraphics;
class gxMesh;
class gxScene;

// The 3D device and its scene live in the 3D engine, above the graphics object; the
// engine hands down how to make and destroy them when it starts. A step left null means
// there is no 3D device: no scene and no mesh can be made.
struct SceneDeviceHooks {
    // Opens the device on the graphics object's back canvas and makes the scene over
    // it; null when no device can draw there. The device's formats reach the graphics
    // object (useDeviceFormats) before it returns.
    gxScene* (*createScene)(gxGraphics* graphics) = nullptr;
    void (*destroyScene)(gxScene* scene) = nullptr;
    gxMesh* (*createMesh)(gxScene* scene, int maxVerts, int maxTris) = nullptr;
    void (*destroyMesh)(gxMesh* mesh) = nullptr;
};
extern SceneDeviceHooks sceneDeviceHooks;
