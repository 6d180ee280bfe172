#include "scene3d/device/scene_settings_commands.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "scene3d/device/colour_channel.h"
#include "scene3d/device/gx_scene.h"

namespace {

// The scene of the open 3D mode. With a debugger attached a missing one is an error;
// without, the command has nothing to act on and does nothing.
gxScene* scene() {
    gxScene* current = gx_graphics ? gx_graphics->getScene() : nullptr;
    if (!current && debugFlag()) raiseRuntimeError("3D Graphics mode not set");
    return current;
}

} // namespace

int HWTexUnits() {
    scene();
    return gxScene::hwTexUnits();
}

int GfxDriverCaps3D() {
    gxScene* current = scene();
    return current ? current->getCapsLevel() : 0;
}

void HWMultiTex(int enable) {
    if (gxScene* current = scene()) current->setHWMultiTex(enable != 0);
}

void WBuffer(int enable) {
    if (gxScene* current = scene()) current->setWBuffer(enable != 0);
}

void Dither(int enable) {
    if (gxScene* current = scene()) current->setDither(enable != 0);
}

void AntiAlias(int enable) {
    if (gxScene* current = scene()) current->setAntiAlias(enable != 0);
}

void WireFrame(int enable) {
    if (gxScene* current = scene()) current->setWireframe(enable != 0);
}

void AmbientLight(float red, float green, float blue) {
    if (gxScene* current = scene())
        current->setAmbient(colourChannel(red), colourChannel(green), colourChannel(blue));
}
