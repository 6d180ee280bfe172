#include "scene3d/bsp/bsp_rep.h"

#include "core/files/path_names.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "platform/files/file_names.h"
#include "platform/files/whole_file.h"
#include "scene3d/bsp/bsp_builder.h"
#include "scene3d/bsp/bsp_file.h"
#include "scene3d/device/render_state.h"

#include <utility>

BSPRep::BSPRep(const std::string& file, float gammaAdj) {
    std::vector<uint8_t> bytes;
    BSPFile level;
    if (!readWholeFile(resolveFileName(file), bytes) || !level.open(std::move(bytes))) return;
    if (!BSPBuilder(*this, level).build(gammaAdj)) return;
    applyLighting(true);
}

BSPRep::~BSPRep() {
    // The graphics object frees only meshes it still holds: those freed with its scene
    // are left alone.
    if (gx_graphics)
        for (const auto& group : groups_)
            if (group->mesh) gx_graphics->freeMesh(group->mesh);
}

bool BSPRep::collide(const Ray& line, float radius, CollisionInfo& info,
                     const Transform& tform) const {
    return collider().collide(line, radius, info, tform);
}

const MeshCollider& BSPRep::collider() const {
    if (!collider_)
        collider_ = std::make_unique<MeshCollider>(collisionVertices_, collisionTriangles_);
    return *collider_;
}

void BSPRep::setLighting(bool on) {
    if (on != lighting_) applyLighting(on);
}

// With lightmaps a face shows (lighting + lightmap) x texture: the lightmap adds in
// stage 0 and the texture multiplies in stage 1, and the light is the second ambient
// colour with the non-directional lights. Without them the vertex colours light it.
void BSPRep::applyLighting(bool on) {
    lighting_ = on;
    const Texture none;
    for (const auto& group : groups_) {
        Brush& brush = group->brush;
        const bool hasTexture = group->texture >= 0;
        if (on && group->lightmap >= 0) {
            brush.setFX(fxSecondAmbient);
            brush.setTexture(0, lightmaps_[group->lightmap], 0);
            if (hasTexture) brush.setTexture(1, textures_[group->texture], 0);
        } else if (on) {
            brush.setFX(fxSecondAmbient | fxVertexColourEmissive);
            if (hasTexture) brush.setTexture(0, textures_[group->texture], 0);
        } else {
            brush.setFX(fxSecondAmbient | fxVertexColourEmissive);
            brush.setTexture(0, hasTexture ? textures_[group->texture] : none, 0);
            brush.setTexture(1, none, 0);
        }
    }
}
