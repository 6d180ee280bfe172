#include "scene3d/device/gx_light.h"

#include <cfloat>
#include <cmath>

gxLight::gxLight(gxScene* scene, int type) : light{}, scene(scene) {
    light.type = type == 2 ? lightPoint : type == 3 ? lightSpot : lightDirectional;
    light.diffuse = {1, 1, 1, 1};
    light.specular = {1, 1, 1, 0};
    light.direction = {0, 0, 1};
    // The largest range a device takes.
    light.range = std::sqrt(FLT_MAX);
    light.falloff = 1;
    light.attenuation1 = 0.001f;
    light.phi = 3.14159265f / 2;
}

void gxLight::setRange(float range) { light.attenuation1 = 1 / range; }

void gxLight::setPosition(const float position[3]) {
    light.position = {position[0], position[1], position[2]};
}

void gxLight::setDirection(const float direction[3]) {
    light.direction = {direction[0], direction[1], direction[2]};
}

void gxLight::setConeAngles(float inner, float outer) {
    light.theta = inner;
    light.phi = outer;
}
