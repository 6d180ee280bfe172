#include "scene3d/materials/brush.h"

#include "media/canvas/canvas_flags.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

RenderState whiteState() {
    RenderState state{};
    state.red = state.green = state.blue = 1;
    state.alpha = 1;
    return state;
}

} // namespace

// Representations come from a pool, so that the many short-lived merged brushes (one per
// surface and model whenever a brush changes) cost no trip to the allocator.
struct BrushRep {
    int references = 1;
    int blend = blendOpaque; // as set; the render state holds the resolved one
    int textureCount = 0;    // the highest slot with a canvas, plus 1
    bool resolved = true;
    RenderState state = whiteState();
    Texture textures[Brush::slotCount];

    BrushRep() = default;
    // A copy with one reference.
    BrushRep(const BrushRep& other)
        : blend(other.blend), textureCount(other.textureCount), resolved(other.resolved),
          state(other.state) {
        std::copy(std::begin(other.textures), std::end(other.textures), std::begin(textures));
    }
    BrushRep& operator=(const BrushRep&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* storage);
};

namespace {

// Storage for representations: blocks of 64, handed out from a free list and never given
// back.
union PoolSlot {
    PoolSlot* next;
    alignas(BrushRep) unsigned char storage[sizeof(BrushRep)];
};
constexpr int poolBlockSize = 64;
PoolSlot* freeSlots = nullptr;

} // namespace

void* BrushRep::operator new(size_t) {
    if (!freeSlots) {
        PoolSlot* block = new PoolSlot[poolBlockSize];
        for (int i = 0; i < poolBlockSize; ++i) {
            block[i].next = freeSlots;
            freeSlots = &block[i];
        }
    }
    PoolSlot* slot = freeSlots;
    freeSlots = slot->next;
    return slot;
}

void BrushRep::operator delete(void* storage) {
    PoolSlot* slot = static_cast<PoolSlot*>(storage);
    slot->next = freeSlots;
    freeSlots = slot;
}

Brush::Brush() : rep_(new BrushRep) {}

Brush::Brush(const Brush& first, const Brush& second) : rep_(new BrushRep(*first.rep_)) {
    BrushRep& r = *rep_;
    const BrushRep& s = *second.rep_;
    r.state.red *= s.state.red;
    r.state.green *= s.state.green;
    r.state.blue *= s.state.blue;
    r.state.alpha *= s.state.alpha;
    r.state.shininess += s.state.shininess;
    if (s.blend != blendOpaque) r.blend = s.blend;
    r.state.fx |= s.state.fx;
    r.textureCount = std::max(r.textureCount, s.textureCount);
    for (int slot = 0; slot < r.textureCount; ++slot) {
        if (!s.state.layers[slot].canvas) continue;
        r.state.layers[slot].canvas = s.state.layers[slot].canvas;
        r.textures[slot] = s.textures[slot];
    }
    r.resolved = false;
}

Brush::Brush(const Brush& other) : rep_(other.rep_) { ++rep_->references; }

Brush& Brush::operator=(const Brush& other) {
    ++other.rep_->references;
    release();
    rep_ = other.rep_;
    return *this;
}

Brush::~Brush() { release(); }

void Brush::release() {
    if (--rep_->references == 0) delete rep_;
}

void Brush::detach() {
    if (rep_->references == 1) return;
    BrushRep* own = new BrushRep(*rep_);
    --rep_->references;
    rep_ = own;
}

void Brush::setColor(float red, float green, float blue) {
    detach();
    rep_->state.red = red;
    rep_->state.green = green;
    rep_->state.blue = blue;
}

// Only crossing 1 can change the blend; a NaN counts as below.
void Brush::setAlpha(float alpha) {
    detach();
    if ((rep_->state.alpha >= 1) != (alpha >= 1)) rep_->resolved = false;
    rep_->state.alpha = alpha;
}

void Brush::setShininess(float shininess) {
    detach();
    rep_->state.shininess = shininess;
}

void Brush::setBlend(int blend) {
    detach();
    rep_->blend = blend;
    rep_->resolved = false;
}

// Replaces the engine's alpha-test bit too, until the next resolve sets it again.
void Brush::setFX(int fx) {
    detach();
    rep_->state.fx = fx;
    rep_->resolved = false;
}

void Brush::setTexture(int slot, const Texture& texture, int frame) {
    if (slot < 0 || slot >= slotCount) return;
    detach();
    BrushRep& r = *rep_;
    r.textures[slot] = texture;
    r.state.layers[slot].canvas = texture.getCanvas(frame);
    r.textureCount = 0;
    for (int used = 0; used < slotCount; ++used)
        if (r.state.layers[used].canvas) r.textureCount = used + 1;
    r.resolved = false;
}

float Brush::getAlpha() const { return rep_->state.alpha; }

Texture Brush::getTexture(int slot) const {
    if (slot < 0 || slot >= slotCount) return Texture();
    return rep_->textures[slot];
}

// Resolving changes no field the program set, so a shared representation resolves for
// every handle at once.
int Brush::getBlend() const {
    BrushRep& r = *rep_;
    if (r.resolved) return r.state.blend;
    r.resolved = true;
    if (r.textures[0].getFlags() & canvasMasked)
        r.state.fx |= fxAlphaTest;
    else
        r.state.fx &= ~fxAlphaTest;

    switch (r.blend) {
    case blendAlpha:
        for (int slot = 0; slot < r.textureCount; ++slot) {
            if (r.textures[slot].isTransparent()) return r.state.blend = blendAlpha;
        }
        break;
    case blendOpaque:
        if (r.textureCount == 1 && r.textures[0].isTransparent()) return r.state.blend = blendAlpha;
        break;
    default: return r.state.blend = r.blend; // multiply, add, and values the scene ignores
    }
    const bool seeThrough = (r.state.fx & fxForcedAlpha) || !(r.state.alpha >= 1);
    return r.state.blend = seeThrough ? blendAlpha : blendOpaque;
}

// Slots above the textures in use are cleared whole, so that what they once held cannot
// set apart brushes that render alike.
const RenderState& Brush::getRenderState() const {
    getBlend();
    BrushRep& r = *rep_;
    for (int slot = 0; slot < slotCount; ++slot) {
        RenderState::Layer& layer = r.state.layers[slot];
        if (slot >= r.textureCount) {
            layer = RenderState::Layer{};
            continue;
        }
        const Texture& texture = r.textures[slot];
        layer.matrix = texture.getMatrix();
        layer.blend = texture.getBlend();
        layer.coords = texture.getCoords();
    }
    return r.state;
}

bool Brush::operator<(const Brush& other) const {
    const RenderState& mine = getRenderState();
    const RenderState& theirs = other.getRenderState();
    return std::memcmp(&mine, &theirs, sizeof(RenderState)) < 0;
}
