#pragma once

#include "scene3d/device/render_state.h"
#include "scene3d/materials/texture.h"

struct BrushRep;

// The material of the engine: colour, alpha, shininess, frame-buffer blend, fx bits and
// up to 8 textures. Copies share one representation until one of them is changed (every
// setter gives its handle a representation of its own first). A brush resolves itself
// into the RenderState the scene applies; the resolved blend is cached until a setter
// or a merge can change it.
class Brush {
public:
    static constexpr int slotCount = renderLayerCount;

    // White, alpha 1, shininess 0, blend 0 (automatic), fx 0, no textures.
    Brush();
    // What a surface is drawn with: the surface's brush tinted, lit and textured by the
    // model's. Colours and alphas multiply, shininess adds, a non-zero blend of the
    // second replaces the first's, fx bits combine, and the second's textures take the
    // slots where it has a frame canvas.
    Brush(const Brush& first, const Brush& second);
    Brush(const Brush& other);
    Brush& operator=(const Brush& other);
    ~Brush();

    // Channels 0 to 1.
    void setColor(float red, float green, float blue);
    void setAlpha(float alpha);
    void setShininess(float shininess);
    // 0 automatic, 1 alpha, 2 multiply, 3 add.
    void setBlend(int blend);
    void setFX(int fx);
    // The slot draws the texture's frame; a frame the texture does not have leaves the
    // slot without a canvas. slot is 0 to 7.
    void setTexture(int slot, const Texture& texture, int frame);

    float getAlpha() const;
    // The slot's texture, null for an empty slot; slot is 0 to 7.
    Texture getTexture(int slot) const;
    // The frame-buffer blend the brush is drawn with (RenderBlend).
    int getBlend() const;
    // Resolved, with the layers' texture matrices, blends and coordinate sets filled in
    // from the slots' textures.
    const RenderState& getRenderState() const;

    // Orders brushes by their render states as byte strings: brushes that render alike
    // are equal (neither is smaller).
    bool operator<(const Brush& other) const;

private:
    void detach();
    void release();

    BrushRep* rep_;
};
