#pragma once

#include "shape_builder.h"

#include "model_writers/three_ds_writer.h"

// The figure's accessories as .3ds models: a straw hat and a pair of sunglasses, each
// one object with one material whose texture is its picture. Their origin is hat_bone
// (where the hat's inner rim sits on the head), their axes the head's, their units the
// figure's: the viewer places them at hat_bone with the figure's scale.

// The pictures' sizes and the regions their models map.
constexpr int hatPictureSize = 128;
constexpr UvRect hatStrawUv{0.02f, 0.02f, 0.98f, 0.72f};
constexpr UvRect hatBandUv{0.02f, 0.78f, 0.98f, 0.98f};
constexpr int glassesPictureSize = 64;
constexpr UvRect glassesFrameUv{0.06f, 0.06f, 0.44f, 0.94f};
constexpr UvRect glassesLensUv{0.56f, 0.06f, 0.94f, 0.94f};

three_ds::Model hatModel();
three_ds::Model glassesModel();
