#include "scene3d/render/camera.h"

#include "scene3d/device/gx_scene.h"

void Camera::setZoom(float zoom) {
    this->zoom = zoom;
    frustumValid = false;
}

void Camera::setRange(float nearZ, float farZ) {
    this->nearZ = nearZ;
    this->farZ = farZ;
    frustumValid = false;
}

void Camera::setViewport(int x, int y, int width, int height) {
    viewportX = x;
    viewportY = y;
    viewportWidth = width;
    viewportHeight = height;
    frustumValid = false;
}

void Camera::setClsColor(float red, float green, float blue) {
    clsRed = red;
    clsGreen = green;
    clsBlue = blue;
}

void Camera::setClsMode(bool clearColour, bool clearZ) {
    clsColour = clearColour;
    clsZ = clearZ;
}

void Camera::setFogColor(float red, float green, float blue) {
    fogRed = red;
    fogGreen = green;
    fogBlue = blue;
}

void Camera::setFogRange(float nearZ, float farZ) {
    fogNear = nearZ;
    fogFar = farZ;
}

void Camera::getViewport(int* x, int* y, int* width, int* height) const {
    *x = viewportX;
    *y = viewportY;
    *width = viewportWidth;
    *height = viewportHeight;
}

float Camera::getFrustumWidth() {
    refreshFrustum();
    return frustumWidth;
}

float Camera::getFrustumHeight() {
    refreshFrustum();
    return frustumHeight;
}

const Frustum& Camera::getFrustum() {
    refreshFrustum();
    return frustum;
}

void Camera::refreshFrustum() {
    if (frustumValid) return;
    frustumWidth = 2 * nearZ / zoom;
    frustumHeight =
        frustumWidth * static_cast<float>(viewportHeight) / static_cast<float>(viewportWidth);
    frustum = Frustum(nearZ, farZ, frustumWidth, frustumHeight);
    frustumValid = true;
}

bool Camera::beginCamera(gxScene* scene) {
    if (projMode == 0) return false;
    refreshFrustum();
    scene->setViewport(viewportX, viewportY, viewportWidth, viewportHeight);
    scene->clear(clsRed, clsGreen, clsBlue, 1, 1, clsColour, clsZ);
    if (projMode == 2)
        scene->setOrthoProj(nearZ, farZ, frustumWidth, frustumHeight);
    else
        scene->setPerspProj(nearZ, farZ, frustumWidth, frustumHeight);
    scene->setFogRange(fogNear, fogFar);
    scene->setFogColor(fogRed, fogGreen, fogBlue);
    scene->setFogMode(fogMode);
    return true;
}
