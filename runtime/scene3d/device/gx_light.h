#pragma once

#include "platform/gl3d/device_types.h"

class gxScene;

// One device light record with its set-up, made and destroyed by a scene. The scene
// hands the record to the device at the start of every frame it is used in, so changes
// show from the next frame.
class gxLight {
public:
    // Type 2 makes a point light, 3 a spot light, anything else a directional one.
    gxLight(gxScene* scene, int type);

    // The light fades as 1 / (1 + d / range) and is never cut off.
    void setRange(float range);
    void setPosition(const float position[3]);
    void setDirection(const float direction[3]);
    // Whole cone angles in radians.
    void setConeAngles(float inner, float outer);

    // The Light entity writes the colour into the record directly.
    DeviceLight& record() { return light_; }
    const DeviceLight& record() const { return light_; }
    gxScene* getScene() const { return scene_; }

private:
    DeviceLight light_;
    gxScene* scene_;
};
