/*
 * Keeps each sprite's quad in a slot of the shared sprite mesh: construction takes a slot and
 * destruction returns it. capture and beginRender tween the 2D rotation and scale between frames.
 * render calls placeQuad, which orients the quad by view mode, culls it against the world frustum
 * and writes its four vertices and two triangles, and then queues just that slot's range.
 */
#include "scene3d/sprites/sprite.h"

#include "scene3d/device/gx_mesh.h"
#include "scene3d/render/frustum.h"
#include "scene3d/render/render_context.h"
#include "scene3d/sprites/sprite_mesh.h"

#include <cmath>

// The quad is written in world space, so it is drawn with the identity world matrix.
Sprite::Sprite() : slot_(spriteMesh::takeSlot()) { setWorldSpace(true); }

// Takes a fresh slot, because two sprites sharing one would overwrite each other's quad.
Sprite::Sprite(const Sprite& source)
    : Model(source), xHandle_(source.xHandle_), yHandle_(source.yHandle_),
      rotation_(source.rotation_), xScale_(source.xScale_), yScale_(source.yScale_),
      viewMode_(source.viewMode_), slot_(spriteMesh::takeSlot()) {
    setWorldSpace(true);
}

Sprite::~Sprite() { spriteMesh::releaseSlot(slot_); }

void Sprite::setScale(float x, float y) {
    xScale_ = x;
    yScale_ = y;
}

void Sprite::setHandle(float x, float y) {
    xHandle_ = x;
    yHandle_ = y;
}

void Sprite::capture() {
    Model::capture();
    renderRotation_ = rotation_;
    renderXScale_ = xScale_;
    renderYScale_ = yScale_;
    captured_ = true;
}

bool Sprite::beginRender(float tween) {
    Model::beginRender(tween);
    // A tween of 1, or no capture yet, jumps to the current values; otherwise the values move that
    // fraction of the way. For example, captured rotation 0, now 1, with tween 0.25 gives 0.25.
    if (tween != 1 && captured_) {
        renderRotation_ += tween * (rotation_ - renderRotation_);
        renderXScale_ += tween * (xScale_ - renderXScale_);
        renderYScale_ += tween * (yScale_ - renderYScale_);
    } else {
        renderRotation_ = rotation_;
        renderXScale_ = xScale_;
        renderYScale_ = yScale_;
    }
    return true;
}

Matrix Sprite::orientation(const Matrix& own, const Matrix& camera) const {
    switch (viewMode_) {
    // Mode 1 takes the camera's axes outright.
    case 1: return camera;
    case 3: {
        // The quad's normal is the camera's forward axis, and its side axis is perpendicular to
        // both that axis and the sprite's own up axis.
        const Vector k = camera.k.normalized();
        const Vector i = own.j.cross(k).normalized();
        return {i, k.cross(i), k};
    }
    case 4: {
        // Turns about the vertical by the camera's heading alone. A camera looking along +z gives
        // a = 0 and leaves own unchanged; one looking along +x gives a = -pi/2 and turns own.k
        // onto (1, 0, 0).
        const float a = -std::atan2(camera.k.x, camera.k.z);
        const Vector y1(std::cos(a), 0, std::sin(a)), y2(0, 1, 0), y3(-std::sin(a), 0, std::cos(a));
        const auto turn = [&](const Vector& r) { return y1 * r.x + y2 * r.y + y3 * r.z; };
        return {turn(own.i), turn(own.j), turn(own.k)};
    }
    default: return own;
    }
}

bool Sprite::placeQuad(const Transform& camera, const Frustum& worldFrustum, bool mirrored) {
    const Transform& placed = getRenderTform();
    const float c = std::cos(renderRotation_), s = std::sin(renderRotation_);
    // The roll is about z, the quad's normal, since its corners lie in z = 0.
    const Matrix rolled({c, s, 0}, {-s, c, 0}, {0, 0, 1});
    const Matrix scaled({renderXScale_, 0, 0}, {0, renderYScale_, 0}, {0, 0, 1});
    const Transform quad((orientation(placed.matrix, camera.matrix) * rolled) * scaled,
                         placed.position);
    // Handle (1, 1) puts corner (1, 1) at the entity's position: the corners then run from (-2,
    // -2) to (0, 0).
    Vector corners[4] = {{-1 - xHandle_, 1 - yHandle_, 0},
                         {1 - xHandle_, 1 - yHandle_, 0},
                         {1 - xHandle_, -1 - yHandle_, 0},
                         {-1 - xHandle_, -1 - yHandle_, 0}};
    for (Vector& corner : corners) corner = quad.transformPoint(corner);
    // The corners are already in world space, so the world frustum tests them as they are; a
    // culled sprite leaves its slot untouched and is not queued.
    if (!worldFrustum.cull(corners, 4)) return false;

    // Corner (-1, 1) gets (0, 0), so the texture's top left sits at the quad's top left.
    static const float texCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static const float noNormal[3] = {0, 0, 0};
    gxMesh* mesh = spriteMesh::mesh();
    mesh->lock(false);
    // Slot 3 writes vertices 12 to 15 and triangles 6 and 7.
    const int first = 4 * slot_;
    for (int corner = 0; corner < 4; ++corner) {
        const float position[3] = {corners[corner].x, corners[corner].y, corners[corner].z};
        const float* uv = texCoords[corner];
        mesh->setVertex(first + corner, position, noNormal, uv[0], uv[1], uv[0], uv[1]);
    }
    // Index values count from the slot's first vertex.
    if (mirrored) {
        // A mirror reverses handedness, so the winding is reversed to keep the quad front-facing.
        mesh->setTriangle(2 * slot_, 0, 2, 1);
        mesh->setTriangle(2 * slot_ + 1, 0, 3, 2);
    } else {
        mesh->setTriangle(2 * slot_, 0, 1, 2);
        mesh->setTriangle(2 * slot_ + 1, 0, 2, 3);
    }
    mesh->unlock();
    return true;
}

void Sprite::render(const RenderContext& context) {
    // Queues only this slot: 4 vertices from 4 * slot_ and 2 triangles from 2 * slot_.
    if (placeQuad(context.camera, context.worldFrustum, context.mirrored))
        enqueue(spriteMesh::mesh(), 4 * slot_, 4, 2 * slot_, 2);
}
