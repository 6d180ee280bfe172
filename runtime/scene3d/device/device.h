#pragma once

// The 3D device layer: the scene through which the 3D engine sets device states and
// draws, its vertex-buffer meshes and lights, and the settings commands.
#include "gx_light.h"
#include "gx_mesh.h"
#include "gx_scene.h"
#include "render_state.h"
#include "scene_device.h"
#include "scene_settings_commands.h"
