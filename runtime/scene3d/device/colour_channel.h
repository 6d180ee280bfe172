#pragma once

// A colour channel as the 3D commands take it, 0 to 255, as the 0 to 1 that the scene,
// brushes and models hold. Values outside stay outside; whoever packs them clamps.
inline float colourChannel(float value) { return value * 0.003921569f; }
