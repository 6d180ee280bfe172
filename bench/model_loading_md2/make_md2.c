/* Writes the model that both sides of the benchmark load: a 200-frame MD2 file of a
   waving tube, 25 rings of 20 vertices (500 file vertices), 546 texture coordinates (the
   seam column twice) and 960 triangles, the size of a typical character model. Usage:
   make_md2 <output file>. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* The tube has 25 rings of 20 vertices each, and the skin the texture coordinates address is 256
   pixels square. */
enum { rings = 25, segments = 20, frames = 200, skinSize = 256 };
enum {
    /* With 25 rings and 20 segments: 500 vertices, 25 × 21 = 525 texture coordinates, 24 × 20 × 2
       = 960 triangles, and frames of 40 + 2000 = 2040 bytes (12 of scale, 12 of translation, 16 of
       name, then 4 bytes per vertex). */
    vertexCount = rings * segments,
    texCoordCount = rings * (segments + 1),
    triangleCount = (rings - 1) * segments * 2,
    frameSize = 40 + 4 * vertexCount,
    /* 68 bytes of header: the 4-byte magic and sixteen 32-bit words. */
    headerSize = 68
};

/* Writes little-endian, low byte first, whatever the host's byte order. */
static void put32(FILE* out, uint32_t v) {
    const unsigned char bytes[4] = {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24};
    fwrite(bytes, 1, 4, out);
}

static void put16(FILE* out, unsigned v) {
    const unsigned char bytes[2] = {v & 0xFF, (v >> 8) & 0xFF};
    fwrite(bytes, 1, 2, out);
}

/* Writes the float's bit pattern unchanged, so the file carries the host's float encoding. */
static void putFloat(FILE* out, float f) {
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    put32(out, bits);
}

/* A byte of a position in 0 ... 1 of the frame's box. */
static unsigned char toByte(double unit) {
    /* Rounds and clamps to 0 ... 255: 0.95 gives 242, and anything below 0 gives 0. */
    const long v = lround(unit * 255);
    return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
}

int main(int argc, char** argv) {
    /* The sections follow one another: texture coordinates at 68, triangles at 68 + 2100 = 2168,
       frames at 2168 + 11520 = 13688, end at 13688 + 408000 = 421688. */
    const uint32_t texCoordOffset = headerSize;
    const uint32_t triangleOffset = texCoordOffset + 4 * texCoordCount;
    const uint32_t frameOffset = triangleOffset + 12 * triangleCount;
    const uint32_t end = frameOffset + (uint32_t)frameSize * frames;
    const double pi = 3.14159265358979;
    FILE* out;
    int ring, segment, frame;
    if (argc != 2 || !(out = fopen(argv[1], "wb"))) {
        fprintf(stderr, "usage: make_md2 <output file>\n");
        return 2;
    }

    fwrite("IDP2", 1, 4, out);
    {
        /* Version 8, skin size, frame size, no skins, the counts, no GL commands, and the frame
           count, then the offsets; the GL command and end offsets are both the end of the file. */
        const uint32_t header[16] = {
            8,           skinSize,       skinSize,       frameSize,   0,
            vertexCount, texCoordCount,  triangleCount,  0,           frames,
            headerSize,  texCoordOffset, triangleOffset, frameOffset, end,
            end};
        int i;
        for (i = 0; i < 16; ++i) put32(out, header[i]);
    }
    for (ring = 0; ring < rings; ++ring)
        for (segment = 0; segment <= segments; ++segment) {
            /* Column 20 gives s = 255 while column 0 gives 0, so the seam needs its own texture
               column. */
            put16(out, segment * (skinSize - 1) / segments);
            put16(out, ring * (skinSize - 1) / (rings - 1));
        }
    for (ring = 0; ring + 1 < rings; ++ring)
        for (segment = 0; segment < segments; ++segment) {
            const unsigned a = ring * segments + segment;
            /* The modulo closes the ring in positions: for ring 0, segment 19 has b = 0, while its
               texture index tb = 20 uses the extra column. */
            const unsigned b = ring * segments + (segment + 1) % segments;
            const unsigned c = a + segments, d = b + segments;
            const unsigned ta = ring * (segments + 1) + segment, tb = ta + 1;
            const unsigned tc = ta + segments + 1, td = tb + segments + 1;
            /* Two triangles per quad of the grid, each written as three vertex indices followed by
               three texture indices. */
            put16(out, a), put16(out, c), put16(out, b);
            put16(out, ta), put16(out, tc), put16(out, tb);
            put16(out, b), put16(out, c), put16(out, d);
            put16(out, tb), put16(out, tc), put16(out, td);
        }
    for (frame = 0; frame < frames; ++frame) {
        char name[16] = {0};
        const double phase = 2 * pi * frame / frames;
        snprintf(name, sizeof name, "wave%03d", frame);
        /* The scale 2/255 with translation -1 maps bytes 0 ... 255 onto -1 ... 1 in x and y; z
           spans 0 ... 4. */
        putFloat(out, 2.0f / 255), putFloat(out, 2.0f / 255), putFloat(out, 4.0f / 255);
        putFloat(out, -1), putFloat(out, -1), putFloat(out, 0);
        fwrite(name, 1, sizeof name, out);
        for (ring = 0; ring < rings; ++ring)
            for (segment = 0; segment < segments; ++segment) {
                const double angle = 2 * pi * segment / segments;
                /* The radius swings between 0.25 and 0.45, and its phase shifts by 0.4 per ring,
                   so a wave runs along the tube from frame to frame. */
                const double radius = 0.35 + 0.1 * sin(phase + ring * 0.4);
                const unsigned char packed[4] = {
                    toByte(0.5 + radius * cos(angle)), toByte(0.5 + radius * sin(angle)),
                    toByte((double)ring / (rings - 1)),
                    (unsigned char)((ring * segments + segment + frame) % 162)};
                fwrite(packed, 1, 4, out);
            }
    }
    /* fclose reports write errors still pending in the buffer, so they fail the run. */
    return fclose(out) == 0 ? 0 : 1;
}
