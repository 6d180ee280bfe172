#pragma once

#include "scene3d/entities/model.h"
#include "scene3d/terrain/terrain_rep.h"

#include <memory>

// The model that puts a TerrainRep into the scene: grid point (x, z) at (x, height, z)
// with heights 0 to 1, scaled and placed by the entity's Transform. It copies as a plain
// SceneObject.
class Terrain : public Model {
public:
    // A flat terrain of 2^shift cells a side; shift is 0 to TerrainRep::maxShift.
    explicit Terrain(int shift) : rep_(std::make_unique<TerrainRep>(shift)) {}

    Terrain* getTerrain() override { return this; }

    void setDetail(int detail, bool morph) { rep_->setDetail(detail, morph); }
    void setShading(bool shading) { rep_->setShading(shading); }
    // Ignored outside 0..size; size itself is the same byte as 0.
    void modify(int x, int z, float height, bool realtime);
    int getSize() const { return rep_->size(); }
    // 0 outside 0..size.
    float getHeight(int x, int z) const;
    // The height under (x, z) in terrain space, read bilinearly from the four grid
    // points around it.
    float interpolatedHeight(float x, float z) const;

    void render(const RenderContext& context) override { rep_->render(*this, context); }
    bool collide(const Ray& line, float radius, CollisionInfo* info,
                 const Transform& tform) override {
        return rep_->collide(line, radius, *info, tform);
    }

private:
    bool onGrid(int x, int z) const { return x >= 0 && x <= getSize() && z >= 0 && z <= getSize(); }

    std::unique_ptr<TerrainRep> rep_;
};
