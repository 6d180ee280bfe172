#pragma once

// A game-like loop of frames in a small 3D mode: each frame makes entities, a surface,
// an image, a bank and strings, moves and collides, updates and renders, and frees them
// all. Ten times, at even intervals, it reports the heap in use. Fails (1) when the heap
// keeps growing from the second report on, and for fewer than 200 frames, too few to judge.
int runMemorySoak(int frames);
