#pragma once

// Keyframe animation: shared, copy-on-write key sets and the per-entity player of their
// numbered sequences.
#include "scene3d/animation/animation_keys.h"
#include "scene3d/animation/animator.h"
