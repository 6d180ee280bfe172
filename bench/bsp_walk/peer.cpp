// The peer of engine.c: the same level's faces drawn straight with OpenGL on the same kind
// of context (Mesa's off-screen one, 32-bit BGRA into memory, 24-bit depth) with no
// visibility test at all: every frame draws every face, group by group (one lightmap and
// vertex arrays in buffer objects per texture and lightmap pair), then glFinish.
#define GL_GLEXT_PROTOTYPES
#include "bench_hosted.h"
#include "bsp_files.h"
#include "walk.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

// One corner as uploaded: 12 bytes of position, 4 of colour at offset 12, 8 of lightmap
// coordinates at offset 16, 24 bytes in all; the pointer offsets in main depend on this order.
struct PeerVertex {
    float x, y, z;
    uint8_t colour[4];
    float u, v;
};

// One draw call: buffers[0] holds the PeerVertex array, buffers[1] the 16-bit indices, lightmap is
// the texture bound for it, and indexCount is three per face.
struct Group {
    GLuint buffers[2];
    GLuint lightmap;
    GLsizei indexCount;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "peer: %s\n", what);
    std::exit(1);
}

// The level's groups in the engine's frame: (x, y, z) of the file becomes (-y, z, x).
std::vector<Group> uploadLevel(const BspLevelSpec& level) {
    // Each lightmap is read as 128 x 128 RGB bytes; GL_GENERATE_MIPMAP is set before glTexImage2D
    // so the upload itself builds the levels that GL_LINEAR_MIPMAP_LINEAR samples.
    std::vector<GLuint> lightmaps(level.lightmaps.size());
    glGenTextures(static_cast<GLsizei>(lightmaps.size()), lightmaps.data());
    for (size_t index = 0; index < lightmaps.size(); ++index) {
        glBindTexture(GL_TEXTURE_2D, lightmaps[index]);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 128, 128, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     level.lightmaps[index].data());
    }
    // Faces are bucketed by (texture, lightmap); the map keeps its keys sorted, so the groups are
    // drawn in that order every frame.
    std::map<std::pair<int, int>, std::pair<std::vector<PeerVertex>, std::vector<uint16_t>>> lists;
    for (const BspLevelSpec::Face& face : level.faces) {
        auto& [vertices, indices] = lists[{face.texture, face.lightmap}];
        // Each face gives three corners of its own, none shared, so a group's indices run 0, 1, 2,
        // 3 and so on; a group's corners must stay within 65536 for 16-bit indices.
        for (int corner = 0; corner < 3; ++corner) {
            const BspLevelSpec::Vertex& from =
                level.vertices[face.firstVertex + level.meshVertices[corner]];
            indices.push_back(static_cast<uint16_t>(vertices.size()));
            // File (100, 20, 5) becomes (-20, 5, 100), so the file's x, along the row of rooms,
            // becomes z, the axis of the walk; alpha is fixed at 255.
            vertices.push_back({-from.position[1],
                                from.position[2],
                                from.position[0],
                                {from.colour[0], from.colour[1], from.colour[2], 255},
                                from.lightmap[0],
                                from.lightmap[1]});
        }
    }
    std::vector<Group> groups;
    for (const auto& [key, list] : lists) {
        // key.second, the face's lightmap, indexes lightmaps; the texture half of the key only
        // separates groups.
        Group group{{0, 0}, lightmaps[key.second], static_cast<GLsizei>(list.second.size())};
        glGenBuffers(2, group.buffers);
        glBindBuffer(GL_ARRAY_BUFFER, group.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, list.first.size() * sizeof(PeerVertex), list.first.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, group.buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.second.size() * sizeof(uint16_t),
                     list.second.data(), GL_STATIC_DRAW);
        groups.push_back(group);
    }
    return groups;
}

} // namespace

int main(int argc, char** argv) {
    benchStart(argc, argv);
    // Static: 320 x 240 BGRA pixels, 307,200 bytes, the memory OSMesa renders into.
    static uint32_t pixels[walkWidth * walkHeight];
    // 24 depth bits, no stencil or accumulation bits, no shared context.
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
    if (!context || !OSMesaMakeCurrent(context, pixels, GL_UNSIGNED_BYTE, walkWidth, walkHeight))
        fail("no GL context");

    const std::vector<Group> groups =
        uploadLevel(generatedBspLevel(walkRooms, walkFaces, walkVisRange));
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // GL_MODULATE multiplies each lightmap texel by the vertex colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glMatrixMode(GL_PROJECTION);
    // half = 1 * 240 / 320 = 0.75, so at distance 1 the near plane spans x from -1 to 1, a
    // 90-degree wide view, and y from -0.75 to 0.75 for the 4:3 shape.
    const double nearZ = 1, farZ = 20000, half = nearZ * walkHeight / walkWidth;
    glFrustum(-nearZ, nearZ, -half, half, nearZ, farZ);
    glMatrixMode(GL_MODELVIEW);

    const int frames = benchCount(400);
    const double start = benchNow();
    for (int frame = 0; frame < frames; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        // Scaling z by -1 turns the engine's left-handed +z forward into GL's -z forward; the
        // translate acts on vertices first, so a face at z = position + d ends at eye z -d, d
        // ahead.
        glScalef(1, 1, -1);
        glTranslatef(0, 0, -walkPosition(frame, frames));
        for (const Group& group : groups) {
            glBindTexture(GL_TEXTURE_2D, group.lightmap);
            // The array buffer must be bound before the pointer calls, which take their offsets
            // (0, 12, 16) into whichever buffer is bound at that moment.
            glBindBuffer(GL_ARRAY_BUFFER, group.buffers[0]);
            glVertexPointer(3, GL_FLOAT, sizeof(PeerVertex), nullptr);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(PeerVertex), reinterpret_cast<void*>(12));
            glTexCoordPointer(2, GL_FLOAT, sizeof(PeerVertex), reinterpret_cast<void*>(16));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, group.buffers[1]);
            glDrawElements(GL_TRIANGLES, group.indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        // glFinish waits for Mesa to finish the frame, so the timed loop counts the drawing
        // itself.
        glFinish();
    }
    benchRow("walk frame 320x240", frames, benchNow() - start);
    // No face is ever skipped, so the count row is always walkFaces.
    benchRow("faces drawn per frame (a count)", frames, walkFaces);
    OSMesaDestroyContext(context);
    benchEnd();
    return 0;
}
