/*
 * Camera settings are stored as given. Zoom, range and viewport clear frustumValid_, and
 * refreshFrustum recomputes the width, the height and the Frustum the next time one of them is
 * read. beginCamera sends viewport, clear, projection and fog into a gxScene in that order, and it
 * also refreshes first, so the projection always uses current sizes.
 */
#include "scene3d/render/camera.h"

#include "scene3d/device/gx_scene.h"

void Camera::setZoom(float zoom) {
    this->zoom_ = zoom;
    frustumValid_ = false;
}

void Camera::setRange(float nearZ, float farZ) {
    this->nearZ_ = nearZ;
    this->farZ_ = farZ;
    frustumValid_ = false;
}

void Camera::setViewport(int x, int y, int width, int height) {
    viewportX_ = x;
    viewportY_ = y;
    viewportWidth_ = width;
    viewportHeight_ = height;
    frustumValid_ = false;
}

void Camera::setClsColor(float red, float green, float blue) {
    clsRed_ = red;
    clsGreen_ = green;
    clsBlue_ = blue;
}

void Camera::setClsMode(bool clearColour, bool clearZ) {
    clsColour_ = clearColour;
    clsZ_ = clearZ;
}

void Camera::setFogColor(float red, float green, float blue) {
    fogRed_ = red;
    fogGreen_ = green;
    fogBlue_ = blue;
}

void Camera::setFogRange(float nearZ, float farZ) {
    fogNear_ = nearZ;
    fogFar_ = farZ;
}

void Camera::getViewport(int* x, int* y, int* width, int* height) const {
    *x = viewportX_;
    *y = viewportY_;
    *width = viewportWidth_;
    *height = viewportHeight_;
}

float Camera::getFrustumWidth() {
    refreshFrustum();
    return frustumWidth_;
}

float Camera::getFrustumHeight() {
    refreshFrustum();
    return frustumHeight_;
}

const Frustum& Camera::getFrustum() {
    refreshFrustum();
    return frustum_;
}

void Camera::refreshFrustum() {
    if (frustumValid_) return;
    // Width at the near plane is 2 * near / zoom. With near 1, zoom 1 and a 640x480 viewport, the
    // width is 2 and the height is 1.5.
    frustumWidth_ = 2 * nearZ_ / zoom_;
    frustumHeight_ =
        frustumWidth_ * static_cast<float>(viewportHeight_) / static_cast<float>(viewportWidth_);
    frustum_ = Frustum(nearZ_, farZ_, frustumWidth_, frustumHeight_);
    frustumValid_ = true;
}

bool Camera::beginCamera(gxScene* scene) {
    // Mode 0 leaves the scene untouched.
    if (projMode_ == 0) return false;
    refreshFrustum();
    scene->setViewport(viewportX_, viewportY_, viewportWidth_, viewportHeight_);
    scene->clear(clsRed_, clsGreen_, clsBlue_, 1, 1, clsColour_, clsZ_);
    if (projMode_ == 2)
        scene->setOrthoProj(nearZ_, farZ_, frustumWidth_, frustumHeight_);
    else
        scene->setPerspProj(nearZ_, farZ_, frustumWidth_, frustumHeight_);
    scene->setFogRange(fogNear_, fogFar_);
    scene->setFogColor(fogRed_, fogGreen_, fogBlue_);
    scene->setFogMode(fogMode_);
    return true;
}
