/*
 * Forwards the entity's level work to a BSPRep that copies share through its references count. The
 * copy constructor raises the count, and the destructor deletes the rep when the count drops to
 * zero.
 */
#include "scene3d/bsp/bsp.h"

#include "scene3d/bsp/bsp_rep.h"
#include "scene3d/world/command_frame.h"

BSP::BSP(const std::string& file, float gammaAdj) : rep_(new BSPRep(file, gammaAdj)) {}

BSP::BSP(const BSP& source) : Model(source), rep_(source.rep_) { ++rep_->references; }

BSP::~BSP() {
    if (--rep_->references == 0) delete rep_;
}

bool BSP::collide(const Ray& line, float radius, CollisionInfo* info, const Transform& tform) {
    return rep_->collide(line, radius, *info, tform);
}

void BSP::render(const RenderContext& context) { rep_->render(*this, context, currentScene); }

bool BSP::loaded() const { return rep_->loaded(); }

void BSP::setAmbient(const Vector& colour) { rep_->setAmbient(colour); }

void BSP::setLighting(bool on) { rep_->setLighting(on); }
