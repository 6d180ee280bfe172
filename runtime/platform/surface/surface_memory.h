#pragma once

#include <cstddef>
#include <cstdint>

// The pixel memory of surfaces. Fresh memory from the system costs a page fault for every
// page on its first touch, which a program that makes and frees images every frame
// (transformed copies, say) would pay each time: large blocks that surfaces give back are
// kept for the next surface of the same size instead. The sanitized engine keeps each
// surface's pixels in a guarded block of their own (platform/memory/guarded_blocks.h).

// Zeroed memory of that many bytes, or null when there is too little.
uint8_t* takeSurfaceMemory(size_t bytes);
// Gives back a block that takeSurfaceMemory made with the same size; null is ignored.
void giveBackSurfaceMemory(uint8_t* block, size_t bytes);
