/*
 * Builds one device light record with defaults: white diffuse, white specular with zero alpha,
 * facing +Z, a range no device cuts, and a 90-degree outer cone. The setters write straight into
 * that record.
 */
#include "scene3d/device/gx_light.h"

#include <cfloat>
#include <cmath>

gxLight::gxLight(gxScene* scene, int type) : light_{}, scene_(scene) {
    light_.type = type == 2 ? lightPoint : type == 3 ? lightSpot : lightDirectional;
    light_.diffuse = {1, 1, 1, 1};
    light_.specular = {1, 1, 1, 0};
    light_.direction = {0, 0, 1};
    // The largest range a device takes.
    light_.range = std::sqrt(FLT_MAX);
    light_.falloff = 1;
    light_.attenuation1 = 0.001f;
    light_.phi = 3.14159265f / 2;
}

// The fade comes only from this linear factor, and the range stays at its maximum. For example, a
// range of 200 gives 0.005, so the light is at half strength 200 units away.
void gxLight::setRange(float range) { light_.attenuation1 = 1 / range; }

void gxLight::setPosition(const float position[3]) {
    light_.position = {position[0], position[1], position[2]};
}

void gxLight::setDirection(const float direction[3]) {
    light_.direction = {direction[0], direction[1], direction[2]};
}

void gxLight::setConeAngles(float inner, float outer) {
    light_.theta = inner;
    light_.phi = outer;
}
