/*
 * Turns the lumps of a level file into a BSPRep. build reads every vertex and walks the node tree
 * from node 0 down to leaves. Each drawn face gets a record in a group keyed by its texture and
 * lightmap, and every usable face adds collision triangles. Only when the tree and the visibility
 * data are valid does build add collision vertices, textures, lightmaps and one device mesh per
 * group; otherwise it clears the partial faces, groups and collision triangles and returns false.
 * nodeReached_, faceStates_ and localIndex_ are scratch tables indexed by node, face and vertex.
 */
#include "scene3d/bsp/bsp_builder.h"

#include "media/canvas/canvas.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "scene3d/device/gx_mesh.h"

#include <cmath>

namespace {

// Far deeper than the tree of any real level; a deeper chain is refused rather than
// walked to the end of the stack, here and in every render.
constexpr int maxTreeDepth = 1024;
// Triangle indices are 16 bits from the face's first vertex.
constexpr int maxFaceVertices = 65536;

enum FaceType { polygonFace = 1, patchFace = 2, meshFace = 3 };
enum ContentsBits { solidContents = 0x1 };
// Faces of such textures collide but are not drawn.
enum TextureFlags { undrawnFlags = 0x84 };

constexpr int textureEntryFlags = 64;
constexpr int textureEntryContents = 68;

// Done in 64 bits so first + count cannot wrap: first 10 with count 5 fits a size of 15 but not
// 14.
bool inRange(int64_t first, int64_t count, int64_t size) {
    return first >= 0 && count >= 0 && first + count <= size;
}

// Packs the first three colour bytes into bits 16, 8 and 0, with the top byte set to full.
uint32_t colourOf(const BSPVertex& vertex) {
    return 0xff000000u | static_cast<uint32_t>(vertex.colour[0]) << 16 |
           static_cast<uint32_t>(vertex.colour[1]) << 8 | vertex.colour[2];
}

} // namespace

BSPBuilder::BSPBuilder(BSPRep& rep, const BSPFile& file)
    : rep_(rep), file_(file), textureCount_(file.count(BSPFile::textures, BSPFile::textureSize)),
      lightmapCount_(file.count(BSPFile::lightmaps, BSPFile::lightmapSize)),
      vertexCount_(file.count(BSPFile::vertices, BSPFile::vertexSize)),
      meshVertexCount_(file.count(BSPFile::meshVertices, BSPFile::indexSize)),
      faceCount_(file.count(BSPFile::faces, BSPFile::faceSize)) {}

bool BSPBuilder::build(float gammaAdj) {
    vertices_.reserve(vertexCount_);
    for (int vertex = 0; vertex < vertexCount_; ++vertex)
        vertices_.push_back(
            readVertex(file_.entry(BSPFile::vertices, BSPFile::vertexSize, vertex)));
    // One flag per node, so each node is entered once; a tree whose links loop or reuse a node is
    // refused.
    nodeReached_.assign(file_.count(BSPFile::nodes, BSPFile::nodeSize), false);
    faceStates_.assign(faceCount_, FaceState());
    // -1 marks a vertex not yet used by the face being added; addPolygon resets the entries it
    // sets.
    localIndex_.assign(vertexCount_, -1);

    std::unique_ptr<BSPNode> root;
    // Visibility is read only once the tree is whole; on either failure root_ stays unset.
    if (!buildNode(0, 0, root) || !loadVis()) {
        rep_.faces_.clear();
        rep_.groups_.clear();
        rep_.collisionTriangles_.clear();
        return false;
    }
    // Runs after the tree walk, because patches append points to patchPoints_ while faces are
    // added, and patch collision triangles index past vertexCount_.
    keepCollisionVertices();
    loadTextures();
    loadLightmaps(gammaAdj);
    buildGroupMeshes();
    rep_.root_ = std::move(root);
    return true;
}

bool BSPBuilder::buildNode(int index, int depth, std::unique_ptr<BSPNode>& node) {
    if (index < 0 || index >= static_cast<int>(nodeReached_.size()) || nodeReached_[index] ||
        depth > maxTreeDepth)
        return false;
    nodeReached_[index] = true;
    const uint8_t* entry = file_.entry(BSPFile::nodes, BSPFile::nodeSize, index);
    const int plane = readInt(entry);
    if (plane < 0 || plane >= file_.count(BSPFile::planes, BSPFile::planeSize)) return false;

    node = std::make_unique<BSPNode>();
    node->box = readIntBox(entry + 12);
    node->plane = readPlane(file_.entry(BSPFile::planes, BSPFile::planeSize, plane));
    for (int side = 0; side < 2; ++side) {
        // A negative child names a leaf: -1 is leaf 0, -2 is leaf 1.
        const int child = readInt(entry + 4 + side * 4);
        const bool built = child >= 0 ? buildNode(child, depth + 1, node->nodes[side])
                                      : buildLeaf(-(child + 1), node->leafs[side]);
        if (!built) return false;
    }
    return true;
}

bool BSPBuilder::buildLeaf(int index, std::unique_ptr<BSPLeaf>& leaf) {
    // The index is never negative here, since buildNode derives it from a negative child.
    if (index >= file_.count(BSPFile::leafs, BSPFile::leafSize)) return false;
    const uint8_t* entry = file_.entry(BSPFile::leafs, BSPFile::leafSize, index);
    const int first = readInt(entry + 32);
    const int count = readInt(entry + 36);
    if (!inRange(first, count, file_.count(BSPFile::leafFaces, BSPFile::indexSize))) return false;

    leaf = std::make_unique<BSPLeaf>();
    leaf->cluster = readInt(entry);
    leaf->box = readIntBox(entry + 8);
    for (int at = first; at < first + count; ++at)
        if (!addFace(readInt(file_.entry(BSPFile::leafFaces, BSPFile::indexSize, at)), *leaf))
            return false;
    return true;
}

bool BSPBuilder::addFace(int index, BSPLeaf& leaf) {
    if (index < 0 || index >= faceCount_) return false;
    FaceState& state = faceStates_[index];
    // A drawn face already met in another leaf is shared by its record, so its triangles are added
    // only once.
    if (state.record) {
        leaf.faces.push_back(state.record);
        return true;
    }
    // A face without a record was ignored or collides only: its triangles are in once.
    if (state.handled) return true;
    state.handled = true;

    const uint8_t* face = file_.entry(BSPFile::faces, BSPFile::faceSize, index);
    const int type = readInt(face + 8);
    const int meshVertexTotal = readInt(face + 24);
    const int width = readInt(face + 96);
    const int height = readInt(face + 100);
    if (type == polygonFace || type == meshFace) {
        // Polygon and mesh faces need whole triangles of mesh vertices; a face without them is
        // skipped rather than treated as an error.
        if (meshVertexTotal <= 0 || meshVertexTotal % 3 != 0) return true;
    } else if (type == patchFace) {
        // Pieces need odd sizes of 3 or more, and the refined grid 16-bit indices.
        if (width < 3 || height < 3 || width % 2 == 0 || height % 2 == 0) return true;
        // The control points must lie inside the vertex list, because addPatch reads them
        // directly.
        if (!inRange(readInt(face + 12), static_cast<int64_t>(width) * height, vertexCount_))
            return false;
        // The refined grid has (2w - 1)(2h - 1) points: a 3 by 3 patch becomes 5 by 5, or 25
        // vertices.
        if ((2 * width - 1) * (2 * height - 1) > maxFaceVertices) return true;
    } else {
        return true;
    }

    const int texture = readInt(face);
    // A negative texture has no entry to read: the face then skips the contents test and is drawn.
    if (texture >= textureCount_) return false;
    // Levels that keep their lightmaps outside the file have an empty lump but faces that
    // still give indices: such a face is drawn without a lightmap.
    int lightmap = readInt(face + 28);
    if (lightmap >= lightmapCount_) lightmap = -1;
    bool drawn = true;
    if (texture >= 0) {
        const uint8_t* entry = file_.entry(BSPFile::textures, BSPFile::textureSize, texture);
        // A face whose texture lacks the solid bit adds nothing, neither drawn nor colliding.
        if (!(readInt(entry + textureEntryContents) & solidContents)) return true;
        drawn = !(readInt(entry + textureEntryFlags) & undrawnFlags);
    }

    BSPFace* record = nullptr;
    GroupLists* lists = nullptr;
    if (drawn) {
        record = makeRecord(texture, lightmap, lists);
        state.record = record;
        leaf.faces.push_back(record);
    }
    if (type == patchFace) {
        addPatch(face, width, height, record, lists);
        return true;
    }
    return addPolygon(face, record, lists);
}

BSPFace* BSPBuilder::makeRecord(int texture, int lightmap, GroupLists*& lists) {
    // try_emplace keeps the first group index for a texture and lightmap pair, so later faces with
    // the same pair join that group; a new group gets lists at the same index in groupLists_.
    const auto found = groupLookup_.try_emplace({texture, lightmap}, rep_.groups_.size());
    if (found.second) {
        auto group = std::make_unique<BSPGroup>();
        group->texture = texture;
        group->lightmap = lightmap;
        rep_.groups_.push_back(std::move(group));
        groupLists_.emplace_back();
    }
    BSPGroup* group = rep_.groups_[found.first->second].get();
    lists = &groupLists_[found.first->second];
    // The record takes the offsets where the face's vertices and triangles will begin in the
    // group's lists; addPolygon or addPatch fill in its counts.
    rep_.faces_.push_back(
        std::make_unique<BSPFace>(BSPFace{group, static_cast<int>(lists->vertices.size()), 0,
                                          static_cast<int>(lists->triangles.size() / 3), 0}));
    return rep_.faces_.back().get();
}

bool BSPBuilder::addPolygon(const uint8_t* face, BSPFace* record, GroupLists* lists) {
    const int first = readInt(face + 12);
    const int meshVert = readInt(face + 20);
    const int count = readInt(face + 24);
    if (!inRange(meshVert, count, meshVertexCount_)) return false;

    std::vector<int>& used = faceVertices_;
    used.clear();
    bool fits = true;
    // Triangles are read three indices at a time, each added to the face's first vertex in 64 bits
    // before it is range-checked.
    for (int at = meshVert; at + 2 < meshVert + count && fits; at += 3) {
        int triangle[3];
        for (int corner = 0; corner < 3; ++corner) {
            const int64_t vertex =
                static_cast<int64_t>(first) +
                readInt(file_.entry(BSPFile::meshVertices, BSPFile::indexSize, at + corner));
            if (vertex < 0 || vertex >= vertexCount_) {
                fits = false;
                break;
            }
            triangle[corner] = static_cast<int>(vertex);
            if (!record) continue;
            // Maps a level vertex to its place among this face's vertices, so a vertex shared by
            // several triangles is appended once and triangle indices stay 16-bit offsets from the
            // face's start.
            int& local = localIndex_[triangle[corner]];
            if (local < 0) {
                local = static_cast<int>(used.size());
                used.push_back(triangle[corner]);
                lists->vertices.push_back(vertices_[triangle[corner]]);
            }
            lists->triangles.push_back(static_cast<uint16_t>(local));
        }
        // Collision triangles use level vertex indices and are added for undrawn faces too.
        if (fits) addCollisionTriangle(triangle[0], triangle[1], triangle[2]);
    }
    for (int vertex : used) localIndex_[vertex] = -1;
    if (record) {
        record->vertCount = static_cast<int>(used.size());
        record->triCount = count / 3;
    }
    // A bad vertex index, or more vertices than 16-bit indices reach, fails the whole build.
    return fits && used.size() <= static_cast<size_t>(maxFaceVertices);
}

void BSPBuilder::addPatch(const uint8_t* face, int width, int height, BSPFace* record,
                          GroupLists* lists) {
    const BSPVertex* controls = &vertices_[readInt(face + 12)];
    if (record) {
        const std::vector<BSPVertex> grid = refinedPatch(controls, width, height);
        const int columns = 2 * width - 1;
        lists->vertices.insert(lists->vertices.end(), grid.begin(), grid.end());
        for (int index : gridTriangles(columns, 2 * height - 1))
            lists->triangles.push_back(static_cast<uint16_t>(index));
        record->vertCount = static_cast<int>(grid.size());
        // With 3 by 3 controls, columns is 5 and 2 * height - 2 is 4, giving 4 * 4 * 2 = 32
        // triangles.
        record->triCount = (columns - 1) * (2 * height - 2) * 2;
    }
    // Patch collision points are numbered after the level's own vertices, the order
    // keepCollisionVertices lays them out in.
    const int base = vertexCount_ + static_cast<int>(patchPoints_.size());
    for (const BSPVertex& point : curvedPatch(controls, width, height))
        patchPoints_.push_back(point.position);
    // Collision uses a width by height grid of points from curvedPatch, not the refined grid that
    // is drawn.
    const std::vector<int> triangles = gridTriangles(width, height);
    for (size_t at = 0; at < triangles.size(); at += 3)
        addCollisionTriangle(base + triangles[at], base + triangles[at + 1],
                             base + triangles[at + 2]);
}

void BSPBuilder::addCollisionTriangle(int v0, int v1, int v2) {
    rep_.collisionTriangles_.push_back({nullptr, {v0, v1, v2}, 0});
}

void BSPBuilder::keepCollisionVertices() {
    std::vector<Vector>& points = rep_.collisionVertices_;
    points.reserve(vertices_.size() + patchPoints_.size());
    for (const BSPVertex& vertex : vertices_) points.push_back(vertex.position);
    points.insert(points.end(), patchPoints_.begin(), patchPoints_.end());
}

// A texture found neither way keeps its index without frames.
void BSPBuilder::loadTextures() {
    for (int index = 0; index < textureCount_; ++index) {
        const std::string name =
            readName(file_.entry(BSPFile::textures, BSPFile::textureSize, index), 64);
        // Tries name.tga, then name.jpg when the first gives no frames.
        Texture texture(name + ".tga", 1);
        if (texture.getFrameCount() == 0) texture = Texture(name + ".jpg", 1);
        texture.setCoords(1);
        rep_.textures_.push_back(texture);
    }
}

// Stored pixels go through a gamma table; the exponent 1 - gammaAdj brightens for a
// positive adjustment. Exponents of 0 or below (adjustments of 1 or more) and values that
// are not numbers are held inside the byte range.
void BSPBuilder::loadLightmaps(float gammaAdj) {
    const float exponent = 1 - gammaAdj;
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) {
        // With gammaAdj 0.5 the exponent is 0.5, so a stored 64 becomes about 127.
        const float value = std::pow(i / 255.0f, exponent) * 255;
        table[i] = value >= 255 ? 255 : value >= 0 ? static_cast<uint8_t>(value) : 0;
    }
    const int width = 128, height = 128;
    for (int index = 0; index < lightmapCount_; ++index) {
        Texture lightmap(width, height, 57, 1);
        lightmap.setBlend(3);
        const uint8_t* pixels = file_.entry(BSPFile::lightmaps, BSPFile::lightmapSize, index);
        gxCanvas* canvas = lightmap.getCanvas(0);
        // Pixels are written only when the canvas locks; the texture is pushed either way, so
        // lightmap indices stay in line with the faces.
        if (canvas && canvas->lock()) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // Three bytes per pixel, in rows of 128 pixels.
                    const uint8_t* pixel = pixels + (y * width + x) * 3;
                    canvas->setPixelFast(x, y,
                                         0xff000000u | table[pixel[0]] << 16 |
                                             table[pixel[1]] << 8 | table[pixel[2]]);
                }
            canvas->unlock();
        }
        rep_.lightmaps_.push_back(lightmap);
    }
}

void BSPBuilder::buildGroupMeshes() {
    for (size_t index = 0; index < rep_.groups_.size(); ++index) {
        const GroupLists& lists = groupLists_[index];
        // Without a graphics device, groups get no mesh but keep their place in the list.
        if (!gx_graphics) continue;
        gxMesh* mesh = gx_graphics->createMesh(static_cast<int>(lists.vertices.size()),
                                               static_cast<int>(lists.triangles.size() / 3), 0);
        if (!mesh) continue;
        rep_.groups_[index]->mesh = mesh;
        DeviceVertex* out = mesh->lock(true);
        for (const BSPVertex& vertex : lists.vertices)
            *out++ = {vertex.position.x, vertex.position.y, vertex.position.z, vertex.normal.x,
                      vertex.normal.y,   vertex.normal.z,   colourOf(vertex),  vertex.lightmapU,
                      vertex.lightmapV,  vertex.surfaceU,   vertex.surfaceV};
        std::copy(lists.triangles.begin(), lists.triangles.end(), mesh->getIndices());
        mesh->unlock();
    }
}

bool BSPBuilder::loadVis() {
    const int length = file_.length(BSPFile::visData);
    // An empty lump means the level has no visibility data, which is accepted.
    if (length == 0) return true;
    if (length < 8) return false;
    const uint8_t* data = file_.data(BSPFile::visData);
    const int clusters = readInt(data);
    const int bytesPerCluster = readInt(data + 4);
    // The table must fit after the 8-byte header; the product is taken in 64 bits so it cannot
    // wrap.
    if (clusters < 0 || bytesPerCluster < 0 ||
        !inRange(8, static_cast<int64_t>(clusters) * bytesPerCluster, length))
        return false;
    rep_.visBytesPerCluster_ = bytesPerCluster;
    rep_.visData_.assign(data + 8, data + 8 + static_cast<size_t>(clusters) * bytesPerCluster);
    return true;
}
