/* The flight both sides make: a 1024 x 1024 height map of value noise (integer arithmetic
   only, since the engine side is a program module without a C library), 100 units high,
   one unit a cell, and a camera 150 units up flying along +z, pitched 20 degrees down,
   with a 90-degree horizontal view out to 2,000 units, at 640 x 480. */
#pragma once

enum { flightSize = 1024, flightWidth = 640, flightHeight = 480, flightFrames = 30 };
enum { flightDetail = 10000 };

static const float flightHeightScale = 100.0f;
static const float flightPitch = 20.0f; /* degrees, looking down */
static const float flightAltitude = 150.0f;
static const float flightNear = 1.0f, flightFar = 2000.0f;

/* Where the camera is at a frame: across the middle, from near the edge. */
static inline float flightX(int frame) { return 512.0f + 2.0f * frame; }
static inline float flightZ(int frame) { return 60.0f + 12.0f * frame; }

static inline unsigned flightHash(unsigned x, unsigned z) {
    unsigned h = x * 374761393u + z * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

/* Noise of one lattice spacing, 0 to 255, tiling over the map. */
static inline int flightNoise(int x, int z, int step) {
    const int cells = flightSize / step;
    const int gx = x / step, gz = z / step, fx = x % step, fz = z % step;
    const int a = (int)(flightHash(gx % cells, gz % cells) & 255);
    const int b = (int)(flightHash((gx + 1) % cells, gz % cells) & 255);
    const int c = (int)(flightHash(gx % cells, (gz + 1) % cells) & 255);
    const int d = (int)(flightHash((gx + 1) % cells, (gz + 1) % cells) & 255);
    const int nearRow = a * (step - fx) + b * fx, farRow = c * (step - fx) + d * fx;
    return (nearRow * (step - fz) + farRow * fz) / (step * step);
}

/* The height byte of grid point (x, z), 0 <= x, z < flightSize. */
static inline int flightHeightByte(int x, int z) {
    return (8 * flightNoise(x, z, 256) + 4 * flightNoise(x, z, 64) + 2 * flightNoise(x, z, 16) +
            flightNoise(x, z, 4) + flightNoise(x, z, 2)) /
           16;
}
