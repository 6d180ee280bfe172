#include "scene3d/bsp/bsp.h"
#include "scene3d/bsp/bsp_rep.h"
#include "scene3d/device/gx_scene.h"
#include "scene3d/render/device_matrix.h"
#include "scene3d/render/frustum.h"
#include "scene3d/render/render_context.h"

namespace {

constexpr int allPlanes = 63;

// Side 0 of a node is the side its plane faces.
int sideOf(const BSPNode& node, const Vector& point) {
    return node.plane.distance(point) >= 0 ? 0 : 1;
}

} // namespace

// One render call's trip through the tree, front to back from the eye (both in the
// level's own space), queueing the faces of the leafs that the camera may see.
class BSPRep::Walk {
public:
    Walk(BSPRep& rep, const Vector& eye, const Frustum& frustum)
        : rep_(rep), eye_(eye), frustum_(frustum), cluster_(clusterOf(eye)) {}

    void visit(const BSPNode& node, int mask) {
        if (mask && !reduce(node.box, mask)) return;
        const int near = sideOf(node, eye_);
        visitSide(node, near, mask);
        visitSide(node, 1 - near, mask);
    }

private:
    // The cluster of the leaf that holds the point, -1 outside the level.
    int clusterOf(const Vector& point) const {
        const BSPNode* node = rep_.root_.get();
        for (;;) {
            const int side = sideOf(*node, point);
            if (node->leafs[side]) return node->leafs[side]->cluster;
            node = node->nodes[side].get();
        }
    }

    void visitSide(const BSPNode& node, int side, int mask) {
        if (node.nodes[side])
            visit(*node.nodes[side], mask);
        else
            visitLeaf(*node.leafs[side], mask);
    }

    void visitLeaf(const BSPLeaf& leaf, int mask) {
        if (leaf.cluster < 0 || !sees(leaf.cluster)) return;
        if (mask && !reduce(leaf.box, mask)) return;
        for (BSPFace* face : leaf.faces) {
            if (face->queuedIn == rep_.renderCalls_) continue;
            face->queuedIn = rep_.renderCalls_;
            BSPGroup* group = face->group;
            if (group->queued.empty()) rep_.queue_.push_back(group);
            group->queued.push_back(face);
        }
    }

    // Whether the camera's cluster sees the other one; rows and bits outside the vis data
    // (or a camera outside every cluster) restrict nothing.
    bool sees(int cluster) const {
        const int64_t bytes = rep_.visBytesPerCluster_;
        if (cluster_ < 0 || cluster_ / 8 >= bytes) return true;
        const int64_t at = cluster * bytes + cluster_ / 8;
        if (at >= static_cast<int64_t>(rep_.visData_.size())) return true;
        return rep_.visData_[at] >> (cluster_ % 8) & 1;
    }

    // False when the box lies wholly outside a plane of the mask; else the planes that
    // the box lies wholly inside leave the mask.
    bool reduce(const Box& box, int& mask) const {
        Vector corners[8];
        for (int corner = 0; corner < 8; ++corner) corners[corner] = box.corner(corner);
        for (int plane = 0; plane < 6; ++plane) {
            if (!(mask & 1 << plane)) continue;
            int inside = 0;
            for (const Vector& corner : corners)
                if (frustum_.planes[plane].distance(corner) >= 0) ++inside;
            if (inside == 0) return false;
            if (inside == 8) mask &= ~(1 << plane);
        }
        return true;
    }

    BSPRep& rep_;
    Vector eye_;
    const Frustum& frustum_;
    int cluster_;
};

void BSPRep::render(BSP& entity, const RenderContext& context, gxScene* scene) {
    if (!root_) return;
    const Transform& tform = entity.getRenderTform();
    const Transform toLevel = tform.inverse();
    const Frustum frustum(context.worldFrustum, toLevel);
    ++renderCalls_;
    Walk(*this, toLevel.transformPoint(context.camera.position), frustum).visit(*root_, allPlanes);
    if (queue_.empty()) return;

    if (scene) {
        scene->setAmbient2(ambient_.x, ambient_.y, ambient_.z);
        const DeviceMatrix world = deviceMatrixOf(tform);
        scene->setWorldMatrix(&world);
    }
    for (BSPGroup* group : queue_) {
        if (scene && group->mesh) {
            scene->setRenderState(group->brush.getRenderState());
            for (const BSPFace* face : group->queued)
                scene->render(group->mesh, face->firstVert, face->vertCount, face->firstTri,
                              face->triCount);
        }
        group->queued.clear();
    }
    queue_.clear();
}
