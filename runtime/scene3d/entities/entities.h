#pragma once

// The entity tree and the scene objects that every entity class builds on: parents and
// ordered children under one root list, local and world transforms, the cast operations
// by which an entity's kind is known, collision and tweening state, emitted sound and
// subtree copying.
#include "scene3d/entities/emittable_sound.h"
#include "scene3d/entities/emitted_channel.h"
#include "scene3d/entities/entity.h"
#include "scene3d/entities/model.h"
#include "scene3d/entities/pivot.h"
#include "scene3d/entities/scene_object.h"
