/*
 * Script commands that create lights and mirrors under a parent and set a light's colour, range
 * and cone angles, converting script units into the light's units.
 */
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "scene3d/render/light.h"
#include "scene3d/render/mirror.h"
#include "scene3d/render/render_commands.h"
#include "scene3d/world/command_frame.h"

#include <cmath>

namespace {

// Approximately 1/255, so a channel of 255 becomes 1.0 and 128 becomes about 0.502.
constexpr float byteScale = 0.003921569f;
constexpr float degreesToRadians = 0.017453292f;
constexpr float pi = 3.14159265f;

Light* lightOf(int handle) {
    Light* light = entityOf(handle)->getLight();
    // The check runs only in debug mode; otherwise a non-light entity yields null, and the caller
    // dereferences it.
    if (debugFlag() && !light) raiseRuntimeError("Entity is not a light");
    return light;
}

} // namespace

int CreateLight(int type, int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    // The light is made in currentScene, so it must exist before this command runs.
    return placeNewEntity(new Light(currentScene, type), parent);
}

void LightColor(int light, float red, float green, float blue) {
    lightOf(light)->setColor(red * byteScale, green * byteScale, blue * byteScale);
}

void LightRange(int light, float range) { lightOf(light)->setRange(range); }

// Written as negated comparisons so that a NaN angle falls to the lower bound.
void LightConeAngles(int light, float innerAngle, float outerAngle) {
    float inner = innerAngle * degreesToRadians;
    float outer = outerAngle * degreesToRadians;
    if (!(inner >= 0)) inner = 0;
    if (inner > pi) inner = pi;
    // Outer is raised to inner when smaller. For example, inner 30 and outer 20 degrees both
    // become about 0.5236 radians.
    if (!(outer >= inner)) outer = inner;
    if (outer > pi) outer = pi;
    lightOf(light)->setConeAngles(inner, outer);
}

int CreateMirror(int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    return placeNewEntity(new Mirror, parent);
}
