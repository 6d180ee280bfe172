// The peer of engine.c: the model viewer's scene drawn straight with OpenGL on the same kind
// of context as the engine's (Mesa's off-screen one, 32-bit BGRA into memory, 24-bit
// depth), the way a GL program would draw it. It reads the same files with readers of its
// own (EB3D, .3ds, BMP), skins the figure on the CPU each frame from its bone keys, draws
// the ground as one large tiled quad, the stand, the blended shadow, the body and the two
// accessories on hat_bone, then the prompt as one textured quad of the text's size, with
// one directional light and the viewer's ambient light and camera. glFinish ends the
// drawing; the frame is then shown as the engine's full-screen mode shows it, stretched over
// a window of the desktop's size (SDL_BlitScaled onto the window's surface).
// All geometry stays in the engine's left-handed coordinates; the projection mirrors z.
#define GL_GLEXT_PROTOTYPES
#include "bench_hosted.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>
#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Prints the reason after "peer: " on standard error and ends the process with status 1. The
// readers, the BMP loader and the set-up in main all call it, so a missing or malformed file stops
// the program before any frame is timed.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "peer: %s\n", what.c_str());
    std::exit(1);
}

// The frame size, matching the engine's Graphics3D(800, 600). The pixel buffer, the GL viewport,
// the prompt's pixel projection and the surface that the blit reads from all use these two values.
constexpr int width = 800, height = 600;
constexpr float pi = 3.14159265f;
// The engine scales the figure and both accessories by this. Here only the figure's model matrix
// applies it; the accessories inherit it because onBone is built on top of that model matrix.
constexpr float modelScale = 0.04f;

// --- Small linear algebra, row vectors as the engine's: p' = p * M ------------------------

struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// An affine transform: rows r[0..2] are the images of the axes, r[3] the translation.
struct M4 {
    float r[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    // Maps a point: the axis images weighted by the point's coordinates, plus the translation row.
    V3 point(V3 p) const {
        return {p.x * r[0][0] + p.y * r[1][0] + p.z * r[2][0] + r[3][0],
                p.x * r[0][1] + p.y * r[1][1] + p.z * r[2][1] + r[3][1],
                p.x * r[0][2] + p.y * r[1][2] + p.z * r[2][2] + r[3][2]};
    }
    // Maps a direction: as point but without the translation row. Used for normals, for the
    // light's direction and for the axis rows in then.
    V3 vector(V3 p) const {
        return {p.x * r[0][0] + p.y * r[1][0] + p.z * r[2][0],
                p.x * r[0][1] + p.y * r[1][1] + p.z * r[2][1],
                p.x * r[0][2] + p.y * r[1][2] + p.z * r[2][2]};
    }
    // this first, then b.
    M4 then(const M4& b) const {
        // Composes the transforms by pushing each of this matrix's rows through b. The three axis
        // rows go through b without translation, and the translation row goes through b as a
        // point. Example: translation({1,0,0}).then(scaling(2)) has r[3] = (2,0,0), so a point is
        // moved first and then scaled.
        M4 m;
        for (int row = 0; row < 4; ++row) {
            const V3 v = {r[row][0], r[row][1], r[row][2]};
            const V3 t = row == 3 ? b.point(v) : b.vector(v);
            m.r[row][0] = t.x;
            m.r[row][1] = t.y;
            m.r[row][2] = t.z;
        }
        return m;
    }
    void toGl(float* m) const {
        // Writes row r[n] into m[4n..4n+2], with 0 or 1 in the fourth slot. For row vectors (p' =
        // p * M) this array is exactly the column-major layout that glMultMatrixf and
        // glLoadMatrixf expect, with the translation landing in m[12..14].
        for (int row = 0; row < 4; ++row) {
            for (int c = 0; c < 3; ++c) m[row * 4 + c] = r[row][c];
            m[row * 4 + 3] = row == 3 ? 1.0f : 0.0f;
        }
    }
};

M4 translation(V3 t) {
    M4 m;
    m.r[3][0] = t.x;
    m.r[3][1] = t.y;
    m.r[3][2] = t.z;
    return m;
}

M4 scaling(float s) {
    M4 m;
    m.r[0][0] = m.r[1][1] = m.r[2][2] = s;
    return m;
}

struct Q {
    float w = 1, x = 0, y = 0, z = 0;
};

// The rotation of a key as the engine reads it: the images of the axes.
M4 rotation(Q q) {
    // Row n holds the image of axis n under the unit quaternion. It is the transpose of the usual
    // column-vector matrix, so that M4::point applies it with row vectors.
    M4 m;
    m.r[0][0] = 1 - 2 * (q.y * q.y + q.z * q.z);
    m.r[0][1] = 2 * (q.x * q.y - q.w * q.z);
    m.r[0][2] = 2 * (q.x * q.z + q.w * q.y);
    m.r[1][0] = 2 * (q.x * q.y + q.w * q.z);
    m.r[1][1] = 1 - 2 * (q.x * q.x + q.z * q.z);
    m.r[1][2] = 2 * (q.y * q.z - q.w * q.x);
    m.r[2][0] = 2 * (q.x * q.z - q.w * q.y);
    m.r[2][1] = 2 * (q.y * q.z + q.w * q.x);
    m.r[2][2] = 1 - 2 * (q.x * q.x + q.y * q.y);
    return m;
}

Q slerp(Q a, Q b, float t) {
    // The cosine of the angle between the two keys. If it is negative, b is negated: -b is the
    // same rotation, and this makes the blend take the shorter way round.
    float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    if (d < 0) {
        d = -d;
        b = {-b.w, -b.x, -b.y, -b.z};
    }
    float wa = 1 - t, wb = t;
    // Close to parallel keys (cosine 0.9995 or more) keep the linear weights 1 - t and t. This
    // avoids dividing by the tiny sine of an almost zero angle.
    if (d < 0.9995f) {
        const float angle = std::acos(d), s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    return {a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb};
}

// Pitch about x (positive looks down), then yaw about y, as a left-handed scene turns.
M4 pitchYaw(float pitchDegrees, float yawDegrees) {
    // Pitch is applied first, then yaw, through then. At 0 degrees both matrices stay the
    // identity, so pitchYaw(0, 0) is the identity.
    const float p = pitchDegrees * pi / 180, y = yawDegrees * pi / 180;
    M4 pitch, yaw;
    pitch.r[1][1] = std::cos(p);
    pitch.r[1][2] = std::sin(p);
    pitch.r[2][1] = -std::sin(p);
    pitch.r[2][2] = std::cos(p);
    yaw.r[0][0] = std::cos(y);
    yaw.r[0][2] = std::sin(y);
    yaw.r[2][0] = -std::sin(y);
    yaw.r[2][2] = std::cos(y);
    return pitch.then(yaw);
}

// --- Files -----------------------------------------------------------------------------

std::vector<uint8_t> readFile(const std::string& name) {
    // Reads the whole file, in binary, into memory. A name that cannot be opened ends the program
    // through fail.
    std::ifstream in(name, std::ios::binary);
    if (!in) fail("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A cursor over shared bytes that never reads past end. Chunk readers build a child Reader over
// the same vector with a smaller end, so a chunk cannot read into the one after it.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at;
    size_t end;
    bool more() const { return at < end; }
    // Copies the four bytes in the host's own byte order, unlike u16, which assembles
    // little-endian explicitly.
    uint32_t u32() {
        if (at + 4 > end) fail("a file ends early");
        uint32_t v;
        std::memcpy(&v, &bytes[at], 4);
        at += 4;
        return v;
    }
    uint16_t u16() {
        if (at + 2 > end) fail("a file ends early");
        const uint16_t v = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        const uint32_t v = u32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    V3 v3() {
        const float x = f32(), y = f32();
        return {x, y, f32()};
    }
    // Collects bytes up to a NUL, then steps over the NUL itself, so the next read starts after
    // the string.
    std::string text() {
        std::string s;
        while (at < end && bytes[at]) s += static_cast<char>(bytes[at++]);
        ++at;
        return s;
    }
};

// A 24-bit BMP as a texture with mipmaps.
GLuint loadTexture(const std::string& name) {
    const std::vector<uint8_t> bytes = readFile(name);
    // Offset 10 of a BMP holds where the pixel rows begin; offset 18 holds the signed width and
    // then the height.
    Reader r{bytes, 10, bytes.size()};
    const uint32_t pixels = r.u32();
    r.at = 18;
    const int w = r.i32(), h = r.i32();
    // Each row is padded to a multiple of 4 bytes. Example: w = 3 needs 9 bytes, padded to 12, so
    // a 3 x 2 image needs 24 bytes after the pixel offset. Zero or negative sizes are rejected,
    // and a negative height is how BMP marks top-down rows.
    if (w <= 0 || h <= 0 || bytes.size() < pixels + size_t(h) * ((w * 3 + 3) & ~3))
        fail(name + " is not a 24-bit BMP");
    const size_t stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> texels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // BMP rows run bottom-up, so texel row y reads file row h - 1 - y and the texture starts
        // at the image's top row. Each pixel's B, G, R bytes are kept in that order and padded
        // with an opaque alpha.
        const uint8_t* row = &bytes[pixels + (h - 1 - y) * stride];
        for (int x = 0; x < w; ++x) {
            uint8_t* t = &texels[(size_t(y) * w + x) * 4];
            t[0] = row[x * 3];
            t[1] = row[x * 3 + 1];
            t[2] = row[x * 3 + 2];
            t[3] = 255;
        }
    }
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL_BGRA matches the byte order built above. The RGB8 internal format stores no alpha, so
    // these textures never make a part transparent.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// The field order fixes the offsets that GlMesh::draw gives GL: position at 0, normal at 12, u and
// v at 24, all floats.
struct Vertex {
    V3 position, normal;
    float u = 0, v = 0;
};

// Triangles that share a colour and blending.
struct Part {
    // An alpha below 1 in color makes GlMesh::draw blend the part. fullBright draws it with
    // lighting off. Shininess in 0..1 sets both the specular grey and the exponent.
    std::vector<uint32_t> indices;
    float color[4] = {1, 1, 1, 1};
    float shininess = 0;
    bool fullBright = false;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<Part> parts;
};

struct BoneNode {
    std::string name;
    int parent = -1;
    V3 position; // against the parent
    std::vector<int> vertices;
    std::vector<float> weights;
    std::vector<Q> rotations;  // one a frame (none: the rest rotation)
    std::vector<V3> positions; // one a frame (none: the rest position)
    // Moves a rest-pose vertex into this bone's own space. skin composes it with the bone's posed
    // transform.
    M4 bindInverse;
};

// The figure: its three children's meshes and the body's skeleton.
struct Figure {
    // Only the nodes named stand, shadow and body fill these meshes. hatBone is the index in bones
    // of the node named hat_bone, and loadFigure fails while it stays -1.
    MeshData stand, shadow, body;
    std::vector<BoneNode> bones;
    int hatBone = -1;
};

// One material entry from the file's brush chunk. Only bit 1 of fx is used, to mark a part
// full-bright.
struct Brush {
    float color[4];
    float shininess;
    int fx;
};

void readVertices(Reader& r, MeshData& mesh) {
    // flags bit 1 adds a normal, and bit 2 adds four floats that are skipped. Then come sets x
    // setSize texture floats, of which only the first two become u and v. Example: sets 1 and
    // setSize 2 reads u, v. Vertices are read until the chunk's end.
    const int flags = r.i32(), sets = r.i32(), setSize = r.i32();
    while (r.more()) {
        Vertex v;
        v.position = r.v3();
        if (flags & 1) v.normal = r.v3();
        if (flags & 2) r.at += 16;
        for (int i = 0; i < sets * setSize; ++i) {
            const float f = r.f32();
            if (i == 0) v.u = f;
            if (i == 1) v.v = f;
        }
        mesh.vertices.push_back(v);
    }
}

void readMesh(Reader& r, MeshData& mesh, const std::vector<Brush>& brushes) {
    // The mesh chunk opens with an int that is read and not used.
    r.i32();
    while (r.more()) {
        const std::string tag(reinterpret_cast<const char*>(&r.bytes[r.at]), 4);
        r.at += 4;
        // r.at points at the size field, so the chunk ends 4 bytes (the size itself) plus size
        // bytes further on. Setting r.at to end afterwards skips any tag that is not read, and any
        // bytes the body reader left.
        const size_t end = r.at + 4 + r.u32();
        Reader body{r.bytes, r.at, end};
        if (tag == "VRTS") {
            readVertices(body, mesh);
        } else if (tag == "TRIS") {
            Part part;
            const int brush = body.i32();
            // A brush index outside the brush list, such as -1, leaves the part opaque white with
            // no shininess and lighting on.
            if (brush >= 0 && brush < int(brushes.size())) {
                std::memcpy(part.color, brushes[brush].color, sizeof part.color);
                part.shininess = brushes[brush].shininess;
                part.fullBright = brushes[brush].fx & 1;
            }
            while (body.more()) part.indices.push_back(body.u32());
            mesh.parts.push_back(part);
        }
        r.at = end;
    }
}

void readNode(Reader& r, Figure& figure, const std::vector<Brush>& brushes, int parentBone,
              MeshData* meshTarget) {
    // A node chunk holds the name, position, scale and rotation, and then subchunks. A node with
    // no mesh name of its own passes its parent's mesh target on to its meshes and children.
    const std::string name = r.text();
    const V3 position = r.v3();
    r.at += 12 + 16; // scale and rotation: the figure's are 1 and none
    int bone = -1;
    MeshData* target = meshTarget;
    if (name == "stand") target = &figure.stand;
    if (name == "shadow") target = &figure.shadow;
    if (name == "body") target = &figure.body;
    while (r.more()) {
        const std::string tag(reinterpret_cast<const char*>(&r.bytes[r.at]), 4);
        r.at += 4;
        const size_t end = r.at + 4 + r.u32();
        Reader body{r.bytes, r.at, end};
        if (tag == "MESH" && target) {
            readMesh(body, *target, brushes);
        } else if (tag == "BONE") {
            // The bone's index is the bone count before it is added. Children are read later with
            // this index as their parent, so a parent's index is always below its children's.
            // poseBones and loadFigure depend on that order.
            bone = int(figure.bones.size());
            BoneNode node;
            node.name = name;
            node.parent = parentBone;
            node.position = position;
            while (body.more()) {
                node.vertices.push_back(body.i32());
                node.weights.push_back(body.f32());
            }
            if (name == "hat_bone") figure.hatBone = bone;
            figure.bones.push_back(node);
        } else if (tag == "KEYS" && bone >= 0) {
            // flags bit 1 adds a position, bit 2 a scale that is skipped, and bit 4 a rotation
            // stored w, x, y, z.
            const int flags = body.i32();
            BoneNode& node = figure.bones[bone];
            while (body.more()) {
                // The key's frame number is discarded. Keys are stored in file order, and
                // poseBones indexes them by frame, so this assumes one key per frame from frame 0.
                body.i32();
                if (flags & 1) node.positions.push_back(body.v3());
                if (flags & 2) body.at += 12;
                if (flags & 4) {
                    Q q;
                    q.w = body.f32();
                    q.x = body.f32();
                    q.y = body.f32();
                    q.z = body.f32();
                    node.rotations.push_back(q);
                }
            }
        } else if (tag == "NODE") {
            // A child node hangs from this node's bone when there is one, and otherwise from the
            // bone that this node itself hangs from.
            readNode(body, figure, brushes, bone >= 0 ? bone : parentBone, target);
        }
        r.at = end;
    }
}

Figure loadFigure(const std::string& name) {
    const std::vector<uint8_t> bytes = readFile(name);
    // The first 12 bytes are a header whose first four bytes must spell EB3D. Top-level chunks
    // start after it.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "EB3D", 4) != 0) fail(name + " is not EB3D");
    Reader r{bytes, 12, bytes.size()};
    Figure figure;
    std::vector<Brush> brushes;
    while (r.more()) {
        const std::string tag(reinterpret_cast<const char*>(&bytes[r.at]), 4);
        r.at += 4;
        const size_t end = r.at + 4 + r.u32();
        Reader body{bytes, r.at, end};
        if (tag == "BRUS") {
            // Each brush is a name (skipped), RGBA, shininess, an int that is skipped, fx, and
            // then slots texture ints that are skipped. Brushes are indexed in the order read, so
            // they must precede the NODE chunk that refers to them.
            const int slots = body.i32();
            while (body.more()) {
                body.text();
                Brush b;
                for (float& c : b.color) c = body.f32();
                b.shininess = body.f32();
                body.i32();
                b.fx = body.i32();
                body.at += 4 * slots;
                brushes.push_back(b);
            }
        } else if (tag == "NODE") {
            readNode(body, figure, brushes, -1, nullptr);
        }
        r.at = end;
    }
    if (figure.body.vertices.empty() || figure.hatBone < 0) fail(name + ": no skinned body");
    // Bones rest unturned: each one's bind pose is a move to its joint.
    std::vector<V3> joints(figure.bones.size());
    for (size_t i = 0; i < figure.bones.size(); ++i) {
        const BoneNode& b = figure.bones[i];
        // Because parents precede children, joints[parent] is already known. Example: a parent at
        // (0, 10, 0) with a child at (0, 2, 0) against it puts the child's joint at (0, 12, 0) and
        // its bind inverse at a move by (0, -12, 0).
        joints[i] = (b.parent >= 0 ? joints[b.parent] : V3{}) + b.position;
        figure.bones[i].bindInverse = translation(joints[i] * -1);
    }
    return figure;
}

// A .3ds model's meshes in engine coordinates: (x, z, y), faces turned, v from the top.
MeshData loadThreeDs(const std::string& name) {
    const std::vector<uint8_t> bytes = readFile(name);
    MeshData mesh;
    Part part;
    // Walks the file's nested chunks, appending every object's vertices to one mesh and every face
    // to one part, so both accessories draw with a single material.
    struct Walker {
        const std::vector<uint8_t>& bytes;
        MeshData& mesh;
        Part& part;
        uint32_t base = 0; // the first vertex of the mesh being read
        void walk(size_t at, size_t end) {
            // Each chunk has a 6-byte header: a 16-bit id and a 32-bit length that counts the
            // header. Reading stops at a length that overruns the parent or is zero.
            while (at + 6 <= end) {
                Reader r{bytes, at, end};
                const uint16_t id = r.u16();
                const size_t next = at + r.u32();
                if (next > end || next <= at) return;
                switch (id) {
                case 0x4D4D:
                // These two ids are containers whose subchunks are walked in place.
                case 0x3D3D: walk(r.at, next); break;
                case 0x4000:
                    // This chunk begins with a NUL-ended name before its subchunks.
                    r.text();
                    walk(r.at, next);
                    break;
                case 0x4100:
                    // Marks where this object's vertices start, because face and texture chunks
                    // index from the object's own first vertex.
                    base = uint32_t(mesh.vertices.size());
                    walk(r.at, next);
                    break;
                case 0x4110:
                    for (int i = 0, count = r.u16(); i < count; ++i) {
                        const V3 p = r.v3();
                        Vertex v;
                        // Swapping y and z turns the file's z-up axes into the engine's y-up ones.
                        // The swap also mirrors the model, hence the reversed faces below.
                        v.position = {p.x, p.z, p.y};
                        mesh.vertices.push_back(v);
                    }
                    break;
                case 0x4120:
                    for (int i = 0, count = r.u16(); i < count; ++i) {
                        const uint16_t a = r.u16(), b = r.u16(), c = r.u16();
                        r.u16();
                        // Each face is three 16-bit indices and a 16-bit flags word (skipped). The
                        // order a, c, b reverses the winding to undo the mirror from the y and z
                        // swap.
                        part.indices.insert(part.indices.end(), {base + a, base + c, base + b});
                    }
                    break;
                case 0x4140:
                    for (int i = 0, count = r.u16(); i < count; ++i) {
                        // at() throws if a list holds more coordinates than the object has
                        // vertices.
                        Vertex& v = mesh.vertices.at(base + i);
                        v.u = r.f32();
                        // Flips v because the file measures it from the bottom and the textures
                        // start at the image's top row.
                        v.v = 1 - r.f32();
                    }
                    break;
                default: break;
                }
                at = next;
            }
        }
    } walker{bytes, mesh, part};
    walker.walk(0, bytes.size());
    if (part.indices.empty()) fail(name + ": no triangles");
    mesh.parts.push_back(part);
    // Smooth normals from the faces, as the file has none.
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        Vertex* v[3] = {&mesh.vertices[part.indices[i]], &mesh.vertices[part.indices[i + 1]],
                        &mesh.vertices[part.indices[i + 2]]};
        const V3 a = v[1]->position - v[0]->position, b = v[2]->position - v[0]->position;
        const V3 n = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        // The unnormalised cross product is added to each corner, so larger faces weigh more in
        // the smooth normal.
        for (Vertex* x : v) x->normal = x->normal + n;
    }
    for (Vertex& v : mesh.vertices) {
        const float length = std::sqrt(dot(v.normal, v.normal));
        // A vertex used by no face, or only by degenerate ones, keeps a zero normal.
        if (length > 0) v.normal = v.normal * (1 / length);
    }
    return mesh;
}

// --- Drawing ---------------------------------------------------------------------------

// A mesh in buffer objects; a skinned one is rewritten every frame.
struct GlMesh {
    // Holds a pointer to the MeshData it was uploaded from, so that mesh must outlive it. In main
    // all the meshes live until the end of main.
    GLuint vertices = 0, indices = 0;
    std::vector<std::pair<size_t, size_t>> ranges; // first index, count of each part
    const MeshData* data = nullptr;

    void upload(const MeshData& mesh, bool dynamic) {
        data = &mesh;
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        // The skinned body uses GL_STREAM_DRAW because main rewrites its whole vertex buffer every
        // frame.
        glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(Vertex), mesh.vertices.data(),
                     dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        std::vector<uint32_t> all;
        for (const Part& part : mesh.parts) {
            // All parts' indices share one buffer. ranges records each part's first index and
            // count, so part i draws from ranges[i].first * 4 bytes in.
            ranges.emplace_back(all.size(), part.indices.size());
            all.insert(all.end(), part.indices.begin(), part.indices.end());
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, all.size() * 4, all.data(), GL_STATIC_DRAW);
    }

    void draw(const M4& world, GLuint texture) const {
        float m[16];
        glMatrixMode(GL_MODELVIEW);
        // The world matrix is multiplied onto the view that main loaded and popped after the draw,
        // so each mesh starts from the plain view.
        glPushMatrix();
        world.toGl(m);
        glMultMatrixf(m);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), (void*)0);
        glNormalPointer(GL_FLOAT, sizeof(Vertex), (void*)12);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), (void*)24);
        if (texture) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        for (size_t i = 0; i < ranges.size(); ++i) {
            const Part& part = data->parts[i];
            // For a blended part, depth writes are off while it draws, so it does not hide what is
            // drawn after it. It still tests against depth already written.
            const bool blended = part.color[3] < 1;
            if (blended) {
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
            }
            if (part.fullBright) glDisable(GL_LIGHTING);
            glColor4fv(part.color);
            // The part's colour serves as glColor for unlit, full-bright parts and as the ambient
            // and diffuse material for lit ones. Example: shininess 0.5 gives a 0.5 grey specular
            // and an exponent of 64.
            glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, part.color);
            const float specular[4] = {part.shininess, part.shininess, part.shininess, 1};
            glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
            glMaterialf(GL_FRONT, GL_SHININESS, part.shininess * 128);
            glDrawElements(GL_TRIANGLES, GLsizei(ranges[i].second), GL_UNSIGNED_INT,
                           (void*)(ranges[i].first * 4));
            // This turns lighting back on, which assumes it was on before the part. main keeps
            // lighting on during the scene's draws.
            if (part.fullBright) glEnable(GL_LIGHTING);
            if (blended) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        glPopMatrix();
    }
};

// The bones' transforms in the body's space at an animation time (frames, fractional).
void poseBones(const Figure& figure, float time, std::vector<M4>& globals) {
    // Keys are indexed by the whole frame and blended by the fraction. Example: time 41.4 blends
    // key 41 with key 42 at t = 0.4. Indices past the last key clamp to it, and a bone with no
    // keys keeps its rest rotation and position.
    const int frame = int(time);
    const float t = time - float(frame);
    for (size_t i = 0; i < figure.bones.size(); ++i) {
        const BoneNode& b = figure.bones[i];
        Q q;
        if (!b.rotations.empty()) {
            const size_t last = b.rotations.size() - 1;
            q = slerp(b.rotations[std::min<size_t>(frame, last)],
                      b.rotations[std::min<size_t>(frame + 1, last)], t);
        }
        V3 p = b.position;
        if (!b.positions.empty()) {
            const size_t last = b.positions.size() - 1;
            const V3 a = b.positions[std::min<size_t>(frame, last)];
            p = a + (b.positions[std::min<size_t>(frame + 1, last)] - a) * t;
        }
        const M4 local = rotation(q).then(translation(p));
        // The parent's global transform is always filled first because parents have lower indices,
        // so one forward pass is enough.
        globals[i] = b.parent >= 0 ? local.then(globals[b.parent]) : local;
    }
}

void skin(const Figure& figure, const std::vector<M4>& globals, std::vector<Vertex>& out) {
    const std::vector<Vertex>& rest = figure.body.vertices;
    for (size_t i = 0; i < out.size(); ++i) {
        // The output is cleared because each bone adds its weighted share. A vertex named by no
        // bone stays at the origin.
        out[i].position = {};
        out[i].normal = {};
    }
    for (size_t i = 0; i < figure.bones.size(); ++i) {
        const BoneNode& b = figure.bones[i];
        // Moves a rest vertex into the bone's joint space and then along the bone's posed
        // transform. Normals take the same path without translation and are not renormalised here;
        // main's GL_NORMALIZE rescales them.
        const M4 m = b.bindInverse.then(globals[i]);
        for (size_t k = 0; k < b.vertices.size(); ++k) {
            const Vertex& v = rest[b.vertices[k]];
            Vertex& o = out[b.vertices[k]];
            o.position = o.position + m.point(v.position) * b.weights[k];
            o.normal = o.normal + m.vector(v.normal) * b.weights[k];
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchStart(argc, argv);
    // The viewer's files lie beside the program.
    std::string folder = argv[0];
    // Example: "./peer" gives ".", and "bench/viewer/peer" gives "bench/viewer". A bare "peer"
    // with no slash also gives the current directory.
    folder = folder.find('/') == std::string::npos ? "." : folder.substr(0, folder.rfind('/'));
    if (chdir(folder.c_str()) != 0) fail("cannot enter " + folder);

    // Static, so about 1.9 MB of pixels does not sit on the stack. GL draws into it, and frameView
    // shows it.
    static uint32_t pixels[width * height];
    // BGRA colour with a 24-bit depth buffer and no stencil or accumulation buffers, sharing no
    // context.
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
    if (!context || !OSMesaMakeCurrent(context, pixels, GL_UNSIGNED_BYTE, width, height))
        fail("no GL context");
    // With Y_UP at 0, row 0 of pixels is the image's top, the row order that an SDL surface reads.
    OSMesaPixelStore(OSMESA_Y_UP, 0);

    // The screen: a window over the whole desktop, showing the frame from the pixels that
    // GL draws into.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("SDL_Init");
    // Asks for a window the size of the desktop. Its surface is where the frame is stretched to.
    SDL_Window* window =
        SDL_CreateWindow("peer", 0, 0, width, height, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    // Wraps pixels without copying them. On a little-endian host the BGRA bytes form 32-bit values
    // with blue in the low byte, which is the RGB888 layout.
    SDL_Surface* frameView = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32,
                                                                width * 4, SDL_PIXELFORMAT_RGB888);
    if (!screen || !frameView) fail("no window to show the frame in");

    // These names are read from the directory entered above.
    const Figure figure = loadFigure("6");
    const MeshData hat = loadThreeDs("hat.3ds"), glasses = loadThreeDs("glasses.3ds");
    const GLuint groundTexture = loadTexture("1"), clothesTexture = loadTexture("3");
    const GLuint hatTexture = loadTexture("hat.bmp"), glassesTexture = loadTexture("glasses.bmp");

    // The ground: one quad far wider than the view, its texture once a world unit.
    MeshData ground;
    const float reach = 1000;
    for (int corner = 0; corner < 4; ++corner) {
        Vertex v;
        // Bit 0 of corner picks x and bit 1 picks z. The four corners are (-1000, -1000), (1000,
        // -1000), (-1000, 1000) and (1000, 1000) in x and z, at height 0.
        v.position = {corner & 1 ? reach : -reach, 0, corner & 2 ? reach : -reach};
        v.normal = {0, 1, 0};
        // The texture coordinates equal world units, so with GL's default repeat wrap the texture
        // tiles once per unit.
        v.u = v.position.x;
        v.v = -v.position.z;
        ground.vertices.push_back(v);
    }
    // Aggregate initialisation fills only the part's indices, leaving it opaque white. The two
    // triangles wind clockwise seen from above, to match glFrontFace(GL_CW).
    ground.parts.push_back(Part{{0, 2, 1, 1, 2, 3}});

    GlMesh groundMesh, standMesh, shadowMesh, bodyMesh, hatMesh, glassesMesh;
    groundMesh.upload(ground, false);
    standMesh.upload(figure.stand, false);
    shadowMesh.upload(figure.shadow, false);
    // The rest vertices fill the body's buffer now; each frame's skinned vertices then overwrite
    // it at the same size.
    bodyMesh.upload(figure.body, true);
    hatMesh.upload(hat, false);
    glassesMesh.upload(glasses, false);
    // A copy of the rest vertices, so the per-frame buffer has the right size and keeps u and v,
    // which skin never rewrites.
    std::vector<Vertex> skinned = figure.body.vertices;
    std::vector<M4> globals(figure.bones.size());

    // The prompt, drawn once into a texture of the size that the engine's font gives it.
    const int textWidth = 259, textHeight = 13;
    std::vector<uint32_t> textTexels(512 * 16, 0);
    // Fills rows 2 to 10 of the 259 x 13 area with a fixed pattern of opaque white texels and
    // leaves the rest transparent. The texture is 512 x 16 so that its sides are powers of two.
    for (int y = 2; y < textHeight - 2; ++y)
        for (int x = 0; x < textWidth; ++x)
            if ((x / 2 + y) % 3 == 0) textTexels[y * 512 + x] = 0xFFFFFFFF;
    GLuint textTexture;
    glGenTextures(1, &textTexture);
    glBindTexture(GL_TEXTURE_2D, textTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 512, 16, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 textTexels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Every mesh draw uses these three arrays, so they are enabled once. The prompt switches off
    // only the normal array, around its own draw.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // With z mirrored by the projection, the front faces of this left-handed geometry appear
    // clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Needed because the model matrix scales by 0.04 and skinned normals are weighted sums, so
    // neither arrives at unit length.
    glEnable(GL_NORMALIZE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The engine's AmbientLight(100, 100, 100) on a 0..255 scale.
    const float ambient[4] = {100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);

    // The camera: at (0, 10, -8), pitched 55 degrees down, zoom 2 (the view's half width
    // is half the distance ahead), range 0.1 to 1000. The projection mirrors z, as the
    // scene is left-handed.
    const float nearZ = 0.1f, farZ = 1000, zoom = 2;
    // The half width at the near plane is near / zoom, so the view is as wide as the distance
    // ahead. Example: 0.1 / 2 = 0.05 across half, and 0.05 * 600 / 800 = 0.0375 up.
    const float halfWidth = nearZ / zoom, halfHeight = halfWidth * height / width;
    // Pitched down 55 degrees with no yaw, then placed at the engine camera's position.
    M4 camera = pitchYaw(55, 0).then(translation({0, 10, -8}));
    M4 view; // the inverse of the camera's rigid transform
    // For a rotation followed by a move, the inverse transposes the rotation and then moves by the
    // eye pushed through that transpose. Component c of that move is minus the eye's dot product
    // with the camera's row c.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) view.r[a][b] = camera.r[b][a];
    const V3 eye = {camera.r[3][0], camera.r[3][1], camera.r[3][2]};
    for (int c = 0; c < 3; ++c)
        view.r[3][c] = -dot(eye, {camera.r[c][0], camera.r[c][1], camera.r[c][2]});
    const M4 lightTurn = pitchYaw(35, -35);
    // The light's forward axis, turned as the engine's RotateEntity(light, 35, -35, 0).
    const V3 lightDirection = lightTurn.vector({0, 0, 1});

    const int frames = benchCount(300);
    // The animation runs over frames 41 to 160 at 0.2 a frame, as the engine's
    // ExtractAnimSeq(body, 41, 160) and Animate with speed 0.2.
    float yaw = 0, animationTime = 41;
    const double start = benchNow();
    for (int frame = 0; frame < frames; ++frame) {
        yaw += 1;
        animationTime += 0.2f;
        // Subtracting 119, the sequence's length, keeps the fraction when the time wraps. Example:
        // 159.9 + 0.2 = 160.1 becomes 41.1.
        if (animationTime >= 160) animationTime -= 119;
        poseBones(figure, animationTime, globals);
        skin(figure, globals, skinned);
        glBindBuffer(GL_ARRAY_BUFFER, bodyMesh.vertices);
        // Replaces the whole vertex buffer, which upload sized from the same rest vertices.
        glBufferSubData(GL_ARRAY_BUFFER, 0, skinned.size() * sizeof(Vertex), skinned.data());

        // One degree more yaw each frame, as the engine's TurnEntity(model, 0, 1, 0).
        const M4 model = scaling(modelScale).then(pitchYaw(0, yaw));
        // The accessories take hat_bone's place and turn at the figure's scale: the bone's
        // own transform in the world.
        const M4 onBone = globals[figure.hatBone].then(model);

        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Scaling z by -1 after the frustum makes the left-handed view's +z ahead land where GL's
        // frustum expects -z.
        glFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, nearZ, farZ);
        glScalef(1, 1, -1);
        glMatrixMode(GL_MODELVIEW);
        float m[16];
        view.toGl(m);
        // The view is loaded before the light's position is set, so GL turns the direction into
        // eye space with the view's rotation.
        glLoadMatrixf(m);
        const float towardsLight[4] = {-lightDirection.x, -lightDirection.y, -lightDirection.z, 0};
        // With w = 0 the light is directional. GL takes the vector pointing toward the light,
        // hence the negated forward axis.
        glLightfv(GL_LIGHT0, GL_POSITION, towardsLight);

        // Drawn in this order so that the shadow's blended parts, drawn with depth writes off, go
        // over the ground and stand already in the depth buffer.
        groundMesh.draw(M4(), groundTexture);
        standMesh.draw(model, 0);
        shadowMesh.draw(model, 0);
        bodyMesh.draw(model, clothesTexture);
        hatMesh.draw(onBone, hatTexture);
        glassesMesh.draw(onBone, glassesTexture);

        // The prompt over the scene, in window pixels.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Top at 0 and bottom at height put the origin at the top left, as the engine's Text(0, 0)
        // does.
        glOrtho(0, width, height, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textTexture);
        glColor4f(1, 1, 1, 1);
        // With no buffers bound, the vertex and texture pointers below address the quad array in
        // memory instead of buffer offsets.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        // The quad carries no normals. The array is re-enabled after the draw, before the next
        // frame's meshes use it.
        glDisableClientState(GL_NORMAL_ARRAY);
        const float quad[4][4] = {
            {0, 0, 0, 0},
            {float(textWidth), 0, textWidth / 512.0f, 0},
            {float(textWidth), float(textHeight), textWidth / 512.0f, textHeight / 16.0f},
            {0, float(textHeight), 0, textHeight / 16.0f}};
        // Each quad row is x, y, s, t in floats, so the stride is 16 bytes and the texture
        // coordinates start at the third float.
        glVertexPointer(2, GL_FLOAT, 16, quad);
        glTexCoordPointer(2, GL_FLOAT, 16, &quad[0][2]);
        glDrawArrays(GL_QUADS, 0, 4);
        glEnableClientState(GL_NORMAL_ARRAY);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        // Waits until GL has finished writing pixels, so the blit reads a finished frame.
        glFinish();
        // Stretches the 800 x 600 frame over the whole window, as the engine's full-screen mode
        // shows it.
        SDL_BlitScaled(frameView, nullptr, screen, nullptr);
        SDL_UpdateWindowSurface(window);
    }
    // The time covers only the frame loop. Loading, uploads and the text texture come before start
    // is read.
    benchRow("Model viewer frame 800x600", frames, benchNow() - start);
    OSMesaDestroyContext(context);
    SDL_FreeSurface(frameView);
    SDL_DestroyWindow(window);
    SDL_Quit();
    benchEnd();
    return 0;
}
