#pragma once

#include "scene3d/entities/model.h"

#include <string>

class BSPRep;

// A level of the version-46 BSP format as an entity. Copies share the level, with its
// ambient colour and lighting switch; the last copy to go deletes it. The level is
// drawn by its own tree and visibility data, never with the entity's brush.
class BSP : public Model {
public:
    // The level read from the file; see loaded().
    BSP(const std::string& file, float gammaAdj);
    BSP(const BSP& source);
    ~BSP() override;

    BSP* clone() override { return new BSP(*this); }
    BSP* getBSP() override { return this; }
    // A hit reports no surface and triangle 0.
    bool collide(const Ray& line, float radius, CollisionInfo* info,
                 const Transform& tform) override;
    // Draws the visible faces at once, during the call.
    void render(const RenderContext& context) override;

    // False when the file could not be read as a level.
    bool loaded() const;
    // Channels 0 to 1.
    void setAmbient(const Vector& colour);
    void setLighting(bool on);

    const BSPRep& getRep() const { return *rep_; }

private:
    BSPRep* rep_;
};
