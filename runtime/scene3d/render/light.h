#pragma once

#include "scene3d/entities/scene_object.h"

class gxLight;
class gxScene;

// An entity that places one light of the scene every frame it is drawn. The light lives
// exactly as long as the entity; a copy is a plain SceneObject without one.
class Light : public SceneObject {
public:
    // Type 2 point, 3 spot, anything else directional.
    Light(gxScene* scene, int type);
    ~Light() override;

    Light* getLight() override { return this; }

    void setRange(float range);
    // Diffuse red, green and blue, 0 to 1; the diffuse alpha is left as it is.
    void setColor(float red, float green, float blue);
    // Whole cone angles in radians.
    void setConeAngles(float inner, float outer);

    // Tweens, then puts the light at its render Transform's position, pointing along that
    // Transform's z axis (scale included, so a scaled light's direction is not normalised).
    bool beginRender(float tween) override;

    gxLight* getGxLight() const { return light_; }

private:
    gxScene* scene_;
    gxLight* light_;
};
