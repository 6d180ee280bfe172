#pragma once

#include "scene3d/geometry/box.h"
#include "scene3d/geometry/plane_eq.h"
#include "scene3d/geometry/vector.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a version-46 level file and its directory of lumps. A file that opens has
// the "IBSP" magic, version 46 and every present lump inside it, so an entry that count()
// admits can be read without further checks.
class BSPFile {
public:
    enum Lump {
        textures = 1,
        planes = 2,
        nodes = 3,
        leafs = 4,
        leafFaces = 5,
        vertices = 10,
        meshVertices = 11,
        faces = 13,
        lightmaps = 14,
        visData = 16,
        lumpCount = 17
    };
    // Bytes per entry of the lumps that hold arrays.
    enum EntrySize {
        textureSize = 72,
        planeSize = 16,
        nodeSize = 36,
        leafSize = 48,
        indexSize = 4,
        vertexSize = 44,
        faceSize = 104,
        lightmapSize = 128 * 128 * 3
    };

    // False when the bytes are not such a file.
    bool open(std::vector<uint8_t> bytes);

    // Whole entries in the lump; 0 for an absent one.
    int count(Lump lump, int entrySize) const;
    // The start of an entry; index is below count().
    const uint8_t* entry(Lump lump, int entrySize, int index) const;
    // The lump's bytes (null and 0 for an absent one).
    const uint8_t* data(Lump lump) const;
    int length(Lump lump) const { return lumps_[lump].length; }

private:
    struct Extent {
        int offset = 0;
        int length = 0;
    };
    std::vector<uint8_t> bytes_;
    Extent lumps_[lumpCount];
};

// Little-endian fields of an entry.
int32_t readInt(const uint8_t* at);
float readFloat(const uint8_t* at);
// At most length bytes, up to the first NUL.
std::string readName(const uint8_t* at, int length);

// The file's frame to the engine's: (x, y, z) becomes (-y, z, x).
Vector convertPoint(float x, float y, float z);
// Three floats read and converted.
Vector readPoint(const uint8_t* at);
// A plane entry: the normal converted and d = -dist.
PlaneEq readPlane(const uint8_t* at);
// Three int minimums and then three int maximums: the smallest engine box holding both
// converted corners.
Box readIntBox(const uint8_t* at);
