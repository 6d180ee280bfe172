#pragma once

#include "model_writers/bmp_writer.h"

// The viewer's textures, painted from noise and shapes.

// Paving stones in a running bond, seamless in both directions: the ground plane
// repeats it once per world unit.
RgbPicture groundPicture();
// The figure's clothing and skin, laid out as figure_layout.h's atlas regions.
RgbPicture clothesPicture();
// Straw above, a ribbon band below (accessories.h's hat regions).
RgbPicture hatPicture();
// Green acetate on the left, a tinted lens on the right (accessories.h's glasses regions).
RgbPicture glassesPicture();
