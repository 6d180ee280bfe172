#pragma once

// The 3D device layer: the scene through which the 3D engine sets device states and
// draws, its vertex-buffer meshes and lights, and the settings commands.
#include "scene3d/device/gx_light.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/device/gx_scene.h"
#include "scene3d/device/render_state.h"
#include "scene3d/device/scene_device.h"
#include "scene3d/device/scene_settings_commands.h"
