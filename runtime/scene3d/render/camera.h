#pragma once

#include "scene3d/entities/scene_object.h"
#include "scene3d/render/frustum.h"

class gxScene;

// The entity the world is seen through: zoom, range, viewport, clears, projection and
// fog, with its view volume cached in its own space. Copies as a plain SceneObject.
class Camera : public SceneObject {
public:
    Camera() = default;

    Camera* getCamera() override { return this; }

    // These three make the cached volume stale.
    void setZoom(float zoom);
    void setRange(float nearZ, float farZ);
    void setViewport(int x, int y, int width, int height);

    void setClsColor(float red, float green, float blue);
    void setClsMode(bool clearColour, bool clearZ);
    // 0 not drawn, 2 orthographic, anything else perspective.
    void setProjMode(int mode) { projMode = mode; }
    int getProjMode() const { return projMode; }
    void setFogColor(float red, float green, float blue);
    void setFogRange(float nearZ, float farZ);
    void setFogMode(int mode) { fogMode = mode; }

    float getNear() const { return nearZ; }
    float getFar() const { return farZ; }
    void getViewport(int* x, int* y, int* width, int* height) const;
    // The size of the volume at the near plane, and the volume; both serve either
    // projection mode. No range checks: a zoom or viewport width of 0 gives non-finite sizes.
    float getFrustumWidth();
    float getFrustumHeight();
    const Frustum& getFrustum();

    // Puts viewport, clear, projection and fog into the scene; false, touching nothing,
    // when the camera is not drawn.
    bool beginCamera(gxScene* scene);

private:
    void refreshFrustum();

    float zoom = 1;
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    float clsRed = 0, clsGreen = 0, clsBlue = 0;
    bool clsColour = true, clsZ = true;
    int projMode = 1;
    float fogRed = 0, fogGreen = 0, fogBlue = 0;
    float fogNear = 1, fogFar = 1000;
    int fogMode = 0;
    float nearZ = 1, farZ = 1000;
    float frustumWidth = 0, frustumHeight = 0;
    Frustum frustum;
    bool frustumValid = false;
};
