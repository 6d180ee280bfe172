#include "scene3d/entities/model.h"

#include "scene3d/device/gx_scene.h"
#include "scene3d/materials/texture.h"

#include <cstddef>

// One range of a mesh waiting to be drawn with its brush. Records come from a pool, so
// that queueing the batches of every model in every frame costs no trip to the
// allocator.
struct Batch {
    gxMesh* mesh;
    int firstVert, vertCount, firstTri, triCount;
    Brush brush;

    static void* operator new(size_t size);
    static void operator delete(void* storage);
};

namespace {

// Storage for batches: blocks of 256, handed out from a free list and never given back.
union BatchSlot {
    BatchSlot* next;
    alignas(Batch) unsigned char storage[sizeof(Batch)];
};
constexpr int batchBlockSize = 256;
BatchSlot* freeBatches = nullptr;

} // namespace

void* Batch::operator new(size_t) {
    if (!freeBatches) {
        BatchSlot* block = new BatchSlot[batchBlockSize];
        for (int i = 0; i < batchBlockSize; ++i) {
            block[i].next = freeBatches;
            freeBatches = &block[i];
        }
    }
    BatchSlot* slot = freeBatches;
    freeBatches = slot->next;
    return slot->storage;
}

void Batch::operator delete(void* storage) {
    BatchSlot* slot = static_cast<BatchSlot*>(storage);
    slot->next = freeBatches;
    freeBatches = slot;
}

Model::Model(const Model& source)
    : SceneObject(source), worldSpace_(source.worldSpace_), brush_(source.brush_),
      capturedAlpha_(source.capturedAlpha_), autoFade_(source.autoFade_),
      fadeNear_(source.fadeNear_), fadeFar_(source.fadeFar_) {}

Model::~Model() {
    for (std::vector<Batch*>& batches : queues_)
        for (Batch* batch : batches) delete batch;
}

void Model::setBrush(const Brush& brush) {
    brush_ = brush;
    materialChanged();
}

void Model::setColor(float red, float green, float blue) {
    brush_.setColor(red, green, blue);
    materialChanged();
}

void Model::setAlpha(float alpha) {
    brush_.setAlpha(alpha);
    materialChanged();
}

void Model::setShininess(float shininess) {
    brush_.setShininess(shininess);
    materialChanged();
}

void Model::setTexture(int slot, const Texture& texture, int frame) {
    brush_.setTexture(slot, texture, frame);
    materialChanged();
}

void Model::setBlend(int blend) {
    brush_.setBlend(blend);
    materialChanged();
}

void Model::setFX(int fx) {
    brush_.setFX(fx);
    materialChanged();
}

void Model::setAutoFade(float near, float far) {
    fadeNear_ = near;
    fadeFar_ = far;
    autoFade_ = true;
}

void Model::capture() {
    SceneObject::capture();
    capturedAlpha_ = brush_.getAlpha();
}

// A model made after the last capture tweens its alpha from the initial 1.
bool Model::beginRender(float tween) {
    SceneObject::beginRender(tween);
    const float alpha = brush_.getAlpha();
    renderAlpha_ = alpha;
    if (tween != 1 && alpha != capturedAlpha_)
        renderAlpha_ = capturedAlpha_ + tween * (alpha - capturedAlpha_);
    return renderAlpha_ > 0;
}

// The render brush is rebuilt only when the material or the faded alpha changed, so a
// steady model hands its class the same brush frame after frame.
bool Model::beginCamera(const Vector& eye) {
    float alpha = renderAlpha_;
    if (autoFade_) {
        const float distance = eye.distance(getRenderTform().position);
        if (distance >= fadeFar_) return false;
        if (distance >= fadeNear_) {
            alpha *= 1 - (distance - fadeNear_) / (fadeFar_ - fadeNear_);
            if (alpha <= 0) return false;
        }
    }
    if (brushChanged_) renderBrush_ = brush_;
    if (renderBrush_.getAlpha() != alpha)
        renderBrush_.setAlpha(alpha);
    else if (!brushChanged_)
        return true;
    setRenderBrush(renderBrush_);
    brushChanged_ = false;
    return true;
}

void Model::setRenderBrush(const Brush&) {}

void Model::render(const RenderContext&) {}

void Model::enqueue(gxMesh* mesh, int firstVert, int vertCount, int firstTri, int triCount) {
    enqueueBrush(mesh, firstVert, vertCount, firstTri, triCount, renderBrush_);
}

void Model::enqueueBrush(gxMesh* mesh, int firstVert, int vertCount, int firstTri, int triCount,
                         const Brush& brush) {
    const Queue queue = brush.getBlend() != blendOpaque ? alphaQueue : opaqueQueue;
    queues_[queue].push_back(new Batch{mesh, firstVert, vertCount, firstTri, triCount, brush});
}

void Model::flushQueue(gxScene* scene, Queue queue) {
    std::vector<Batch*>& batches = queues_[queue];
    while (!batches.empty()) {
        Batch* batch = batches.back();
        batches.pop_back();
        scene->setRenderState(batch->brush.getRenderState());
        scene->render(batch->mesh, batch->firstVert, batch->vertCount, batch->firstTri,
                      batch->triCount);
        delete batch;
    }
}
