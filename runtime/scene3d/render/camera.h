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
    void setProjMode(int mode) { projMode_ = mode; }
    int getProjMode() const { return projMode_; }
    void setFogColor(float red, float green, float blue);
    void setFogRange(float nearZ, float farZ);
    void setFogMode(int mode) { fogMode_ = mode; }

    float getNear() const { return nearZ_; }
    float getFar() const { return farZ_; }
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

    float zoom_ = 1;
    int viewportX_ = 0, viewportY_ = 0, viewportWidth_ = 0, viewportHeight_ = 0;
    float clsRed_ = 0, clsGreen_ = 0, clsBlue_ = 0;
    bool clsColour_ = true, clsZ_ = true;
    int projMode_ = 1;
    float fogRed_ = 0, fogGreen_ = 0, fogBlue_ = 0;
    float fogNear_ = 1, fogFar_ = 1000;
    int fogMode_ = 0;
    float nearZ_ = 1, farZ_ = 1000;
    float frustumWidth_ = 0, frustumHeight_ = 0;
    Frustum frustum_;
    bool frustumValid_ = false;
};
