/* The scene both sides draw: a sphere of 10,000 triangles (50 rings of 100 quads) with
   normals and texture coordinates, in the 44-byte vertex layout of the engine's meshes,
   a 256 x 256 checked texture with mipmaps, one directional light, at 800 x 600. */
#pragma once

#include <math.h>
#include <stdint.h>

enum { benchWidth = 800, benchHeight = 600, benchRings = 50, benchSegments = 100 };
enum { benchVertices = (benchRings + 1) * (benchSegments + 1) };
enum { benchTriangles = benchRings * benchSegments * 2, benchTextureSize = 256 };

typedef struct {
    float x, y, z, nx, ny, nz;
    uint32_t diffuse;
    float u0, v0, u1, v1;
} BenchVertex;

/* Clockwise seen from outside in the engine's left-handed space, its front faces; the same
   order is counter-clockwise, GL's default front, in the peer's right-handed space. */
static inline void benchSphere(BenchVertex* vertices, uint16_t* indices) {
    const float pi = 3.14159265f;
    int n = 0;
    for (int ring = 0; ring <= benchRings; ++ring) {
        const float theta = pi * ring / benchRings;
        for (int segment = 0; segment <= benchSegments; ++segment, ++n) {
            const float phi = 2 * pi * segment / benchSegments;
            const float x = sinf(theta) * cosf(phi), y = cosf(theta), z = sinf(theta) * sinf(phi);
            const float u = (float)segment / benchSegments, v = (float)ring / benchRings;
            const BenchVertex vertex = {x, y, z, x, y, z, 0xFFFFFFFF, u * 4, v * 2, u, v};
            vertices[n] = vertex;
        }
    }
    n = 0;
    for (int ring = 0; ring < benchRings; ++ring)
        for (int segment = 0; segment < benchSegments; ++segment) {
            const uint16_t a = (uint16_t)(ring * (benchSegments + 1) + segment);
            const uint16_t b = (uint16_t)(a + benchSegments + 1);
            const uint16_t quad[6] = {a, (uint16_t)(a + 1), b, (uint16_t)(a + 1), (uint16_t)(b + 1),
                                      b};
            for (int i = 0; i < 6; ++i) indices[n++] = quad[i];
        }
}

/* Texel (x, y) of the checked texture, ARGB. */
static inline uint32_t benchTexel(int x, int y) {
    return ((x / 32 + y / 32) & 1) ? 0xFFE0C080 : 0xFF4060A0;
}

/* The sphere turns about y by this many radians a frame; the camera looks at it from
   3 units away along z with a 60-degree field of view. */
static inline float benchTurn(int frame) { return frame * 0.02f; }
