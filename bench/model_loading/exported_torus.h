#pragma once

#include <cstdint>
#include <vector>

// A torus of 50,000 triangles (250 x 100 quads, 25,000 vertices) with one coloured
// material and nothing else, in the three forms the benchmark reads: .x text laid out as
// exporters write it (a vertex, a face or a face's material a line, six decimals), .x
// binary and .3ds of the same mesh.
std::vector<uint8_t> exportedTorusText();
std::vector<uint8_t> exportedTorusBinary();
std::vector<uint8_t> exportedTorus3ds();
