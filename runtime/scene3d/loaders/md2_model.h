#pragma once

#include "scene3d/entities/model.h"
#include "scene3d/loaders/md2_reader.h"

#include <string>
#include <vector>

class gxMesh;

// The file's frames and the mesh that the entities showing them share; each copy writes
// its own pose into the one mesh when drawn.
struct MD2Rep {
    // Without frames when the file cannot be read or is not a valid MD2 model.
    explicit MD2Rep(const std::string& file);
    virtual ~MD2Rep();
    MD2Rep(const MD2Rep&) = delete;
    MD2Rep& operator=(const MD2Rep&) = delete;

    MD2Data data;
    gxMesh* mesh = nullptr;
    int references = 1;
};

// One output vertex of a captured pose.
struct MD2Pose {
    Vector position;
    Vector normal;
};

// A vertex-animated model read from an MD2 file. Each entity keeps its own animation
// (frame range, mode, speed, time) and its own transition from a captured pose.
class MD2 : public Model {
public:
    enum Mode { stopped = 0, loop = 1, pingPong = 2, once = 3, transition = 0x8000 };

    explicit MD2(const std::string& file);
    // Shares the rep; the animation starts stopped as in a new MD2.
    MD2(const MD2& source);
    ~MD2() override;

    MD2* clone() override { return new MD2(*this); }
    MD2* getMD2() override { return this; }

    bool loaded() const { return frameCount() > 0; }
    int frameCount() const { return static_cast<int>(rep_->data.frames.size()); }

    // Runs frames first to last (swapped when last < first, each clamped to the file's
    // frames) in the mode at the speed, frames per unit of elapsed time; a negative speed
    // starts at last and runs backward. A transition > 0 blends from the pose shown now
    // to the new start over that many updates.
    void animate(int first, int last, int mode, float speed, float transitionUpdates);
    // Advances the animation or the transition.
    void update(float elapsed) override;
    // Writes the pose into the shared mesh and queues it, unless the bounds of all
    // frames lie outside the camera's volume.
    void render(const RenderContext& context) override;

    int getMode() const { return mode_; }
    float getTime() const { return time_; }
    float getSpeed() const { return speed_; }
    int getFrameA() const { return frameA_; }
    int getFrameB() const { return frameB_; }
    float getTween() const { return t_; }
    float getProgress() const { return progress_; }
    const MD2Data& getData() const { return rep_->data; }
    gxMesh* getGxMesh() const { return rep_->mesh; }

private:
    // The frame of a time, within the file's frames.
    int frameAt(float time) const;
    // The frame drawn after frame a.
    int nextFrame(int frameA) const;
    // frame a + t * (frame b - frame a) into the pose buffer.
    void interpolatePose(int frameA, int frameB, float t);
    // The pose buffer moved toward the frame: pose + t * (frame - pose).
    void blendPose(int frame, float t);

    MD2Rep* rep_;
    int mode_ = stopped;
    float time_ = 0;
    float speed_ = 0;
    int first_ = 0, last_ = 0, length_ = 0;
    float t_ = 0;
    int frameA_ = 0, frameB_ = 0;
    float progress_ = 0, rate_ = 0;
    // Made at the first transition.
    std::vector<MD2Pose> poseBuffer_;
};
