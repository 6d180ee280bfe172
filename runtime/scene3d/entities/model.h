#pragma once

#include "scene3d/entities/scene_object.h"
#include "scene3d/geometry/vector.h"
#include "scene3d/materials/brush.h"

#include <vector>

class BSP;
class MD2;
class Mesh;
class Plane;
class Sprite;
class Terrain;
class Texture;
class gxMesh;
class gxScene;
struct Batch;
struct RenderContext;

// The base of every drawable entity: its material (the brush the program sets and the
// render brush the batches are drawn with, rebuilt from it per camera with the faded
// alpha), its tweened alpha, and the two queues of draw batches through which a model
// class hands its geometry to the renderer. Which kind of model it is, is found only
// through the casts below, as an entity's kind is through Entity's. A model copies as a
// plain SceneObject unless its class has a clone of its own.
class Model : public SceneObject {
public:
    // Queue indexes: batches whose brush blends with the frame buffer go to the alpha
    // queue, which the renderer draws after all opaque geometry.
    enum Queue { opaqueQueue = 0, alphaQueue = 1 };

    Model() = default;
    // Shares the source's brush until either side changes it; the render brush is
    // rebuilt at the copy's first draw. The batch queues start empty.
    Model(const Model& source);
    ~Model() override;

    Model* getModel() override { return this; }
    virtual Sprite* getSprite() { return nullptr; }
    virtual Terrain* getTerrain() { return nullptr; }
    virtual Plane* getPlane() { return nullptr; }
    virtual Mesh* getMesh() { return nullptr; }
    virtual MD2* getMD2() { return nullptr; }
    virtual BSP* getBSP() { return nullptr; }

    // The material. The brush is shared with the given one until either side changes;
    // every setter marks the render brush for rebuilding.
    void setBrush(const Brush& brush);
    void setColor(float red, float green, float blue);
    void setAlpha(float alpha);
    void setShininess(float shininess);
    // slot is 0 to 7.
    void setTexture(int slot, const Texture& texture, int frame);
    void setBlend(int blend);
    void setFX(int fx);
    const Brush& getBrush() const { return brush_; }
    const Brush& getRenderBrush() const { return renderBrush_; }

    // Beyond near the alpha falls linearly, to nothing at far.
    void setAutoFade(float near, float far);
    bool isAutoFading() const { return autoFade_; }

    // Set by model classes whose vertices are already in world space: their batches are
    // drawn with the identity world matrix instead of the render Transform.
    void setWorldSpace(bool worldSpace) { worldSpace_ = worldSpace; }
    bool isWorldSpace() const { return worldSpace_; }

    // Also stores the brush's alpha as the start of alpha tweening.
    void capture() override;
    // Also tweens the alpha from the captured one; false (skip the model) when the tweened
    // alpha is not above 0.
    bool beginRender(float tween) override;
    float getRenderAlpha() const { return renderAlpha_; }

    // Per camera, before render: fades the alpha by the distance from the eye to the
    // render position, false when the model fades out; rebuilds the render brush when the
    // material or the faded alpha changed, handing it to setRenderBrush.
    bool beginCamera(const Vector& eye);
    // Tells a model class that its render brush changed; nothing in Model.
    virtual void setRenderBrush(const Brush& brush);
    // Queues the model's batches for the camera of the context; nothing in Model.
    virtual void render(const RenderContext& context);

    // Queue the range of the mesh with the render brush, or with the given one; the
    // brush's blend picks the queue.
    void enqueue(gxMesh* mesh, int firstVert, int vertCount, int firstTri, int triCount);
    void enqueueBrush(gxMesh* mesh, int firstVert, int vertCount, int firstTri, int triCount,
                      const Brush& brush);
    bool isQueueEmpty(Queue queue) const { return queues_[queue].empty(); }
    // Draws and empties the queue, last queued first, each batch with its brush's render
    // state. The caller has set the world matrix.
    void flushQueue(gxScene* scene, Queue queue);

private:
    void materialChanged() { brushChanged_ = true; }

    bool worldSpace_ = false;
    Brush brush_;
    Brush renderBrush_;
    bool brushChanged_ = true;
    float capturedAlpha_ = 1;
    float renderAlpha_ = 1;
    bool autoFade_ = false;
    float fadeNear_ = 0, fadeFar_ = 0;
    std::vector<Batch*> queues_[2];
};
