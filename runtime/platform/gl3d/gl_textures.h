#pragma once

#include "platform/surface/surface.h"

#include <memory>

// The GL texture of one surface, hung on the surface so that it goes with it.
class GlTexture : public PixelSurface::DeviceCopy {
public:
    GlTexture(std::weak_ptr<const int> owner, unsigned target);
    ~GlTexture() override;

    std::weak_ptr<const int> owner;
    unsigned name = 0;
    unsigned target;
    // The surface's change counts summed over its faces when the pixels were uploaded.
    unsigned version = 0;
    bool mipmapped = false;
};

// Uploads surfaces as textures. A texture lives as long as its surface, or until this
// set goes (the context that held it goes with it).
class GlTextures {
public:
    GlTextures() = default;
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The texture of the surface, its pixels uploaded again when they changed since
    // (binding it on the unit to do so); null when the surface's format cannot be a
    // texture.
    const GlTexture* prepare(PixelSurface& surface, int unit);
    // How many textures were made so far.
    unsigned created() const { return created_; }

private:
    // Textures hold a weak reference: once this set is gone they have nothing to free.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    unsigned created_ = 0;
};
