/*
 * Loads an MD2 file into an MD2Rep that copies of a model share by reference count, and animates
 * each model separately. animate sets a frame range, mode and speed, and can capture the shown
 * pose into poseBuffer_ for a transition. update moves time_ through the range and derives
 * frameA_, frameB_ and t_ from it. render writes the pose between those frames, or between the
 * captured pose and a target frame, into the shared mesh and queues it.
 */
#include "scene3d/loaders/md2_model.h"

#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "platform/files/file_names.h"
#include "platform/files/whole_file.h"
#include "scene3d/device/gx_mesh.h"
#include "scene3d/loaders/md2_normals.h"
#include "scene3d/render/frustum.h"
#include "scene3d/render/render_context.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

MD2Pose poseOf(const MD2FrameData& frame, int vertex) {
    const MD2PackedVertex& packed = frame.vertices[vertex];
    return {frame.position(packed), md2Normal(packed.normal)};
}

// This is a straight linear blend: t 0 gives from and t 1 gives to, and the normals are not
// renormalised.
MD2Pose between(const MD2Pose& from, const MD2Pose& to, float t) {
    return {from.position + (to.position - from.position) * t,
            from.normal + (to.normal - from.normal) * t};
}

void writeVertex(gxMesh* mesh, int index, const MD2Pose& pose, const float* uv) {
    const float position[3] = {pose.position.x, pose.position.y, pose.position.z};
    const float normal[3] = {pose.normal.x, pose.normal.y, pose.normal.z};
    mesh->setVertex(index, position, normal, uv[0], uv[1], 0, 0);
}

} // namespace

MD2Rep::MD2Rep(const std::string& file) {
    std::vector<uint8_t> bytes;
    // If the file can't be read or parsed, no device mesh is made, and render then returns at
    // once.
    if (!readWholeFile(resolveFileName(file), bytes) || !readMD2(bytes, data)) return;
    mesh = gx_graphics->createMesh(data.vertexCount(), data.triangleCount(), 0);
    if (!mesh) return;
    // The file winds its triangles the other way round.
    for (int triangle = 0; triangle < data.triangleCount(); ++triangle) {
        // The index is computed in size_t so that 3 * triangle is done in size_t rather than int.
        const uint16_t* corners = &data.triangles[3 * static_cast<size_t>(triangle)];
        mesh->setTriangle(triangle, corners[0], corners[2], corners[1]);
    }
}

MD2Rep::~MD2Rep() {
    if (mesh && gx_graphics) gx_graphics->freeMesh(mesh);
}

MD2::MD2(const std::string& file) : rep_(new MD2Rep(file)) {}

MD2::MD2(const MD2& source) : Model(source), rep_(source.rep_) { ++rep_->references; }

MD2::~MD2() {
    if (--rep_->references == 0) delete rep_;
}

int MD2::frameAt(float time) const {
    const int lastFrame = frameCount() - 1;
    // A negative or NaN time gives frame 0. The frame is absolute, so a time of 3.7 on a ten-frame
    // model gives 3.
    if (!(time >= 0)) return 0;
    if (time >= lastFrame) return lastFrame;
    return static_cast<int>(time);
}

// In a loop the last-but-one frame blends back to the first, so frame last itself is
// never shown. Elsewhere frame a can be last itself (with t 0), and frame b stays there.
int MD2::nextFrame(int frameA) const {
    // For frames 2 to 6 looping, frame 5 leads to 2; played once, frame 6 leads to 6.
    const int frameB = frameA + 1;
    if (mode_ == loop && frameB == last_) return first_;
    return std::min(frameB, last_);
}

void MD2::interpolatePose(int frameA, int frameB, float t) {
    const MD2FrameData& a = rep_->data.frames[frameA];
    const MD2FrameData& b = rep_->data.frames[frameB];
    for (size_t vertex = 0; vertex < poseBuffer_.size(); ++vertex)
        poseBuffer_[vertex] = between(poseOf(a, vertex), poseOf(b, vertex), t);
}

void MD2::blendPose(int frame, float t) {
    const MD2FrameData& target = rep_->data.frames[frame];
    // Moves the captured pose a fraction t toward frame, in place, which matches what render draws
    // mid-transition.
    for (size_t vertex = 0; vertex < poseBuffer_.size(); ++vertex)
        poseBuffer_[vertex] = between(poseBuffer_[vertex], poseOf(target, vertex), t);
}

void MD2::animate(int first, int last, int mode, float speed, float transitionUpdates) {
    // Frames out of order or out of range are corrected, so (8, 3) on a six-frame model becomes 3
    // to 5.
    if (last < first) std::swap(first, last);
    const int lastFrame = frameCount() - 1;
    first = std::clamp(first, 0, lastFrame);
    last = std::clamp(last, 0, lastFrame);

    // The transition bit is the model's own: a program's mode never sets it, since a
    // transition without a captured pose has nothing to blend from.
    mode &= ~transition;
    if (transitionUpdates > 0) {
        poseBuffer_.resize(rep_->data.vertexCount());
        // The captured pose is the one render would draw now, so a new transition starts from what
        // is on screen, even in the middle of another one.
        if (mode_ & transition)
            blendPose(frameAt(time_), progress_);
        else
            interpolatePose(frameA_, frameB_, t_);
        progress_ = 0;
        // For example, 4 updates gives a rate of 0.25 per update, and the transition finishes on
        // the fourth.
        rate_ = 1 / transitionUpdates;
        mode |= transition;
    }
    speed_ = speed;
    first_ = first;
    last_ = last;
    length_ = last - first;

    // Looping, and any forward speed, start at first; a backward ping-pong or one-shot starts at
    // last.
    const int start = ((mode & ~transition) == loop || speed >= 0) ? first : last;
    mode_ = mode;
    time_ = static_cast<float>(start);
    // With no motion possible, only the transition bit survives, so the model holds the start
    // frame or blends to it.
    if (speed == 0 || first == last) {
        mode_ &= transition;
        t_ = 0;
        frameA_ = frameB_ = start;
    }
}

void MD2::update(float elapsed) {
    Model::update(elapsed);
    if (mode_ == stopped) return;
    // A transition advances per update, not per elapsed time, and holds time_ still; the update
    // that completes it goes on to step time.
    if (mode_ & transition) {
        progress_ += rate_;
        if (progress_ < 1) return;
        mode_ &= ~transition;
        if (mode_ == stopped) return;
    }

    time_ += elapsed * speed_;
    if (time_ < first_) {
        if (mode_ == loop) {
            time_ += length_;
        } else if (mode_ == pingPong) {
            // Reflects the time about first: with first 2, a time of 1.5 becomes 2.5, and the
            // direction reverses.
            time_ = 2.0f * first_ - time_;
            speed_ = -speed_;
        } else {
            time_ = static_cast<float>(first_);
            mode_ = stopped;
        }
    } else if (time_ >= last_) {
        if (mode_ == loop) {
            time_ -= length_;
        } else if (mode_ == pingPong) {
            time_ = 2.0f * last_ - time_;
            speed_ = -speed_;
        } else {
            time_ = static_cast<float>(last_);
            mode_ = stopped;
        }
    }
    // A step longer than the range leaves the time outside it after one fold: a loop
    // wraps it round again, anything else stops at the range's end.
    if (!(time_ >= first_ && time_ <= last_)) {
        if (mode_ == loop && std::isfinite(time_)) {
            // For example, with first 0 and length 4, a time of 10 gives 2, and a time of -5 gives
            // an fmod of -1, so 3.
            const float offset = std::fmod(time_ - first_, static_cast<float>(length_));
            time_ = first_ + (offset < 0 ? offset + length_ : offset);
        }
        // An infinite or NaN time, or a non-loop past its end, is clamped into the range.
        if (!(time_ >= first_)) time_ = static_cast<float>(first_);
        if (time_ > last_) time_ = static_cast<float>(last_);
    }

    frameA_ = frameAt(time_);
    frameB_ = nextFrame(frameA_);
    // t_ is the fraction of the way from frameA_ toward frameB_; it is 0 at the range's last
    // frame.
    t_ = time_ - frameA_;
}

void MD2::render(const RenderContext& context) {
    gxMesh* mesh = rep_->mesh;
    if (!mesh) return;
    // The world frustum is brought into model space so that it can be tested against the model's
    // own bounds.
    const Frustum local(context.worldFrustum, getRenderTform().inverse());
    if (!local.cullBox(rep_->data.bounds)) return;

    const MD2Data& data = rep_->data;
    const int vertexCount = data.vertexCount();
    mesh->lock(true);
    // Only animate sets the transition bit, and it sizes poseBuffer_ first, so the buffer covers
    // every vertex here.
    if (mode_ & transition) {
        const MD2FrameData& target = data.frames[frameAt(time_)];
        for (int vertex = 0; vertex < vertexCount; ++vertex)
            writeVertex(mesh, vertex,
                        between(poseBuffer_[vertex], poseOf(target, vertex), progress_),
                        &data.texCoords[2 * vertex]);
    } else {
        const MD2FrameData& a = data.frames[frameA_];
        const MD2FrameData& b = data.frames[frameB_];
        for (int vertex = 0; vertex < vertexCount; ++vertex)
            writeVertex(mesh, vertex, between(poseOf(a, vertex), poseOf(b, vertex), t_),
                        &data.texCoords[2 * vertex]);
    }
    mesh->unlock();
    enqueue(mesh, 0, vertexCount, 0, data.triangleCount());
}
