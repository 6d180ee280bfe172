#pragma once

#include "model_writers/eb3d_writer.h"

// The viewer's figure as an EB3D model. The root "figure" has three children in this
// order: "stand" (a round stand), "shadow" (a soft dark disc on the stand) and "body",
// the skinned figure: one mesh whose texture coordinates map the clothing texture, with
// an animation of lastFrame frames and its skeleton below it as bone nodes, the head's
// "hat_bone" among them (see figure_layout.h).
eb3d::Model figureModel();
