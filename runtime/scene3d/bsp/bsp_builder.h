#pragma once

#include "scene3d/bsp/bsp_file.h"
#include "scene3d/bsp/bsp_patch.h"
#include "scene3d/bsp/bsp_rep.h"
#include "scene3d/collision/collision.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// Builds a level's tree, faces, groups, collider, textures, lightmaps and vis data from
// its file. Anything that points outside its lump, or a node reached twice (a cycle or a
// shared subtree) refuses the level: build() is false and the rep is left empty.
class BSPBuilder {
public:
    BSPBuilder(BSPRep& rep, const BSPFile& file);
    bool build(float gammaAdj);

private:
    // The vertices and triangles of a group while faces are added to it.
    struct GroupLists {
        std::vector<BSPVertex> vertices;
        std::vector<uint16_t> triangles;
    };
    // What became of each face of the file: drawn faces keep their record; a face that
    // collides without being drawn, or is ignored, is only marked as handled.
    struct FaceState {
        BSPFace* record = nullptr;
        bool handled = false;
    };

    bool buildNode(int index, int depth, std::unique_ptr<BSPNode>& node);
    bool buildLeaf(int index, std::unique_ptr<BSPLeaf>& leaf);
    bool addFace(int index, BSPLeaf& leaf);
    // The record is null for a face that is not drawn; lists are its group's.
    bool addPolygon(const uint8_t* face, BSPFace* record, GroupLists* lists);
    void addPatch(const uint8_t* face, int width, int height, BSPFace* record, GroupLists* lists);
    // A new record at the end of the group of the texture and lightmap.
    BSPFace* makeRecord(int texture, int lightmap, GroupLists*& lists);
    void addCollisionTriangle(int v0, int v1, int v2);

    void keepCollisionVertices();
    void loadTextures();
    void loadLightmaps(float gammaAdj);
    void buildGroupMeshes();
    bool loadVis();

    BSPRep& rep_;
    const BSPFile& file_;
    int textureCount_, lightmapCount_, vertexCount_, meshVertexCount_, faceCount_;
    std::vector<BSPVertex> vertices_;
    std::vector<bool> nodeReached_;
    std::vector<FaceState> faceStates_;
    // Group indexes by texture, then lightmap; the lists in the order of the groups.
    std::map<std::pair<int, int>, int> groupLookup_;
    std::vector<GroupLists> groupLists_;
    // Per face: the face-relative index of each level vertex it used, -1 for unused.
    std::vector<int> localIndex_;
    // The level vertices of the face being added, in first-use order.
    std::vector<int> faceVertices_;
    std::vector<Vector> patchPoints_;
};
