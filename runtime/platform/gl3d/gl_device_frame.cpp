#include "platform/gl3d/gl_device.h"

#include "platform/gl3d/gl_api.h"

#include <algorithm>
#include <climits>

namespace {

GLint rowLength(int pitch, const PixelSurface& surface) {
    return pitch / surface.format().bytesPerPixel();
}

// GL counts rows from the bottom. A program's camera viewport may lie anywhere in the
// integers, so the row is worked out in 64 bits and held to what GL takes (which holds it
// to its own bounds in turn).
GLint rowFromBottom(int targetHeight, long long y, long long height) {
    return static_cast<GLint>(std::clamp<long long>(targetHeight - y - height, INT_MIN, INT_MAX));
}

} // namespace

void GlDevice::beginScene() {
    if (targetBits_) return;
    const bool changed = !glMatchesTarget_ || target_.changeCount() != lastChangeCount_;
    LockedBits bits;
    if (!target_.lock(bits)) return;
    // A flip may have moved the target's pixels since the last scene.
    if (bits.bits != currentBits_ && !makeCurrent(bits.bits, bits.pitch)) {
        target_.unlock();
        return;
    }
    targetBits_ = bits.bits;
    targetPitch_ = bits.pitch;
    syncPending_ = changed;
    drawn_ = false;
}

void GlDevice::endScene() {
    if (!targetBits_) return;
    // The context writes its whole image over the target here, which is why the target
    // went into GL before anything was drawn.
    if (drawn_) glFinish();
    glMatchesTarget_ = drawn_ || !syncPending_;
    targetBits_ = nullptr;
    target_.unlock();
    lastChangeCount_ = target_.changeCount();
}

void GlDevice::syncTargetIn() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, syncTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength(targetPitch_, target_));
    const GLenum format = target_.format().depth == 16 ? GL_RGB : GL_BGRA;
    const GLenum type = target_.format().depth == 16 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target_.width(), target_.height(), format, type,
                    targetBits_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Row 0 of the target is the top of the GL image.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, syncFramebuffer_);
    glBlitFramebuffer(0, 0, target_.width(), target_.height(), 0, target_.height(), target_.width(),
                      0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Unit 0 lent its binding.
    applied_[0].valid = false;
    stagesDirty_ = true;
    syncPending_ = false;
}

void GlDevice::drawingStarts() {
    if (syncPending_) syncTargetIn();
    drawn_ = true;
}

void GlDevice::setViewport(const DeviceViewport& viewport) {
    viewport_ = viewport;
    glViewport(viewport.x, rowFromBottom(target_.height(), viewport.y, viewport.height),
               viewport.width, viewport.height);
    glDepthRange(viewport.minZ, viewport.maxZ);
}

void GlDevice::clear(unsigned flags, uint32_t argb, float z) {
    if (!targetBits_ || !(flags & (clearTarget | clearZBuffer))) return;
    // The part of the target that the viewport covers, in 64 bits for the same reason.
    const long long left = std::max(0LL, static_cast<long long>(viewport_.x));
    const long long top = std::max(0LL, static_cast<long long>(viewport_.y));
    const long long right = std::min(static_cast<long long>(viewport_.x) + viewport_.width,
                                     static_cast<long long>(target_.width()));
    const long long bottom = std::min(static_cast<long long>(viewport_.y) + viewport_.height,
                                      static_cast<long long>(target_.height()));
    if (left >= right || top >= bottom) return;
    // A clear of the whole target leaves nothing of the 2D drawing to keep.
    const bool wholeTarget =
        left == 0 && top == 0 && right == target_.width() && bottom == target_.height();
    if ((flags & clearTarget) && wholeTarget) syncPending_ = false;
    drawingStarts();

    GLbitfield mask = 0;
    if (flags & clearTarget) {
        glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                     (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & clearZBuffer) {
        // Depth clears whatever the write state of the drawing.
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(left), rowFromBottom(target_.height(), top, bottom - top),
              static_cast<GLsizei>(right - left), static_cast<GLsizei>(bottom - top));
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    if (flags & clearZBuffer) glDepthMask(renderStates_[stateZWriteEnable] ? GL_TRUE : GL_FALSE);
}

void GlDevice::setTransform(DeviceTransform which, const DeviceMatrix& matrix) {
    switch (which) {
    case transformWorld:
        world_ = matrix;
        modelViewDirty_ = true;
        break;
    case transformView:
        view_ = matrix;
        modelViewDirty_ = true;
        // GL keeps lights in camera space: they move with every new view.
        lightsDirty_ = true;
        break;
    case transformProjection:
        // A row-vector matrix read column by column is the column-vector matrix GL takes.
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(&matrix.m[0][0]);
        glMatrixMode(GL_MODELVIEW);
        break;
    default: {
        const int stage = which - transformTexture0;
        if (stage < 0 || stage >= deviceStageCount) return;
        stages_[stage].matrix = matrix;
        stagesDirty_ = true;
    }
    }
}

void GlDevice::applyModelView() {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&view_.m[0][0]);
    glMultMatrixf(&world_.m[0][0]);
    modelViewDirty_ = false;
}

void GlDevice::setVertexPointers(const DeviceVertex* base) {
    glVertexPointer(3, GL_FLOAT, sizeof(DeviceVertex), &base->x);
    glNormalPointer(GL_FLOAT, sizeof(DeviceVertex), &base->nx);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(DeviceVertex), &base->diffuse);
    // Only the units that read coordinates from the vertices need them.
    for (int unit = 0; unit < caps_.maxSimultaneousTextures; ++unit) {
        if (!applied_[unit].coordArray) continue;
        const uint32_t index = stages_[unit].states[stageTexCoordIndex];
        glClientActiveTexture(GL_TEXTURE0 + unit);
        glTexCoordPointer(2, GL_FLOAT, sizeof(DeviceVertex), (index & 1) ? &base->u1 : &base->u0);
    }
}

void GlDevice::drawIndexed(const DeviceVertex* vertices, int firstVertex, int vertexCount,
                           const uint16_t* indices, int indexCount) {
    if (!targetBits_ || vertexCount <= 0 || indexCount <= 0) return;
    drawingStarts();
    if (lightsDirty_) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&view_.m[0][0]);
        // A light that is off waits until it is switched on.
        staleLights_ = 0;
        for (int index = 0; index < deviceLightCount; ++index) {
            if (lightOn_[index])
                applyLight(index);
            else
                staleLights_ |= 1u << index;
        }
        lightsDirty_ = false;
        modelViewDirty_ = true;
    }
    if (modelViewDirty_) applyModelView();
    if (materialDirty_) applyMaterial();
    applyStages();
    setVertexPointers(vertices + firstVertex);
    glDrawRangeElements(GL_TRIANGLES, 0, vertexCount - 1, indexCount, GL_UNSIGNED_SHORT, indices);
}
