#pragma once

#include "media/canvas/surface_settings.h"

#include <vector>

// How the graphics object picks, among the formats a 3D device takes textures in, the
// one for each kind of texture canvas (colour, alpha, colour with alpha, masked), in a
// first and a second variant.
//
// A kind scores its candidates (colour bits, or alpha bits) and prefers, among equal
// scores, the smallest depth, then the earliest. The first variant looks no deeper than
// the display until that finds nothing, then 8 bits deeper at a time up to 32; the
// second takes the best up to 32 bits. A kind without a candidate gets the primary
// format.
void chooseTextureFormats(const std::vector<SurfaceFormat>& candidates,
                          const SurfaceFormat& primary, SurfaceFormat out[textureFormatCount]);

// The depth-buffer depth for a display depth: the display's own depth when offered,
// else the deepest offered below it; 0 when none fits.
int chooseDepthBufferDepth(const std::vector<int>& depths, int displayDepth);
