#pragma once

#include "scene3d/entities/model.h"
#include "scene3d/geometry/transform.h"

struct Frustum;
struct RenderContext;

// A model drawn as one quad of two triangles in a slot of the shared sprite mesh, turned
// toward the camera by its view mode, with a 2D rotation, scale and handle.
class Sprite : public Model {
public:
    Sprite();
    // The same settings with a slot of its own, not captured.
    Sprite(const Sprite& source);
    ~Sprite() override;

    Sprite* clone() override { return new Sprite(*this); }
    Sprite* getSprite() override { return this; }

    // Radians about the quad's normal.
    void setRotation(float rotation) { this->rotation_ = rotation; }
    void setScale(float x, float y);
    // The point of the quad (which spans -1 to 1) placed at the entity's position.
    void setHandle(float x, float y);
    // 1 faces the view plane and rolls with the camera, 3 faces along the view direction
    // keeping its own up axis, 4 turns with the camera's heading only; any other keeps the
    // sprite's own orientation.
    void setViewMode(int mode) { viewMode_ = mode; }

    // Stores the rotation and scale as the start of tweening too.
    void capture() override;
    // Tweens the rotation and scale from the values last drawn (or captured).
    bool beginRender(float tween) override;

    // Queues the quad of the pass unless it lies outside the camera's volume.
    void render(const RenderContext& context) override;

    // Writes the quad for a camera pass into the sprite's slot, wound the other way round
    // in a mirror pass; false, writing nothing, when the quad lies outside the volume.
    bool placeQuad(const Transform& camera, const Frustum& worldFrustum, bool mirrored);
    int getSlot() const { return slot_; }

private:
    Matrix orientation(const Matrix& own, const Matrix& camera) const;

    float xHandle_ = 0, yHandle_ = 0;
    float rotation_ = 0;
    float xScale_ = 1, yScale_ = 1;
    float renderRotation_ = 0, renderXScale_ = 1, renderYScale_ = 1;
    int viewMode_ = 1;
    int slot_;
    bool captured_ = false;
};
