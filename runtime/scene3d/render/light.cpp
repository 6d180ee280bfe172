/*
 * Ties a SceneObject to one light of the device scene, created through the given scene in the
 * constructor and freed through the same scene in the destructor. Each beginRender copies the
 * tweened Transform's position and z axis into the light.
 */
#include "scene3d/render/light.h"

#include "scene3d/device/gx_light.h"
#include "scene3d/device/gx_scene.h"

Light::Light(gxScene* scene, int type) : scene_(scene), light_(scene->createLight(type)) {}

Light::~Light() { scene_->freeLight(light_); }

void Light::setRange(float range) { light_->setRange(range); }

void Light::setColor(float red, float green, float blue) {
    // Writes straight into the light's record, so the other fields of that colour keep their
    // values.
    DeviceColor& diffuse = light_->record().diffuse;
    diffuse.r = red;
    diffuse.g = green;
    diffuse.b = blue;
}

void Light::setConeAngles(float inner, float outer) { light_->setConeAngles(inner, outer); }

bool Light::beginRender(float tween) {
    // The base call must come first, so that getRenderTform returns this frame's tweened
    // Transform.
    SceneObject::beginRender(tween);
    const Transform& tform = getRenderTform();
    const float position[3] = {tform.position.x, tform.position.y, tform.position.z};
    const float direction[3] = {tform.matrix.k.x, tform.matrix.k.y, tform.matrix.k.z};
    light_->setPosition(position);
    light_->setDirection(direction);
    return true;
}
