/*
 * Each Texture handle points at a reference-counted TextureRep. The rep holds a CachedTexture
 * handle to the shared frames, its own copy of the frame pointers, and this texture's drawing
 * settings. Constructors turn the caller's flags into texture flags and wrap the resulting cache
 * handle. Copies only raise the count, and the last release deletes the rep, which drops its cache
 * reference. The scale, rotation and position setters mark the matrix stale, and getMatrix
 * rebuilds it on its next call.
 */
#include "scene3d/materials/texture.h"

#include "media/canvas/canvas.h"
#include "media/canvas/canvas_flags.h"
#include "scene3d/device/render_state.h"
#include "scene3d/materials/texture_filters.h"

#include <cmath>
#include <vector>

struct TextureRep {
    int references = 1;
    CachedTexture cache;
    std::vector<gxCanvas*> frames;
    int blend = layerMultiply;
    int coords = 0;
    bool transparent = false;
    float uScale = 1, vScale = 1;
    float uPosition = 0, vPosition = 0;
    float rotation = 0;
    // Set by the first transform setter and never cleared, so getMatrix stays non-null from then
    // on.
    bool hasMatrix = false;
    bool matrixValid = false;
    DeviceMatrix matrix{};

    // frames is copied from the entry once; the canvases stay owned by the cache entry that the
    // cache member keeps referenced.
    TextureRep(const CachedTexture& entry, int flags)
        : cache(entry), frames(entry.getFrames()),
          transparent((flags & canvasAlpha) && !(flags & canvasMasked)) {}
};

namespace {

// Every texture is a texture surface; a masked one takes colour and alpha too.
int textureFlags(int flags) {
    return flags | canvasTexture | ((flags & canvasMasked) ? canvasColor | canvasAlpha : 0);
}

} // namespace

Texture::Texture(const std::string& file, int flags) : Texture(file, flags, 0, 0, 0, 1) {}

Texture::Texture(const std::string& file, int flags, int frameWidth, int frameHeight,
                 int firstFrame, int frameCount) {
    // Filter flags are added before textureFlags, so a filter that asks for masking also brings
    // colour and alpha. These flags are part of the cache key, so loads that differ only by
    // filters get separate entries.
    flags = textureFlags(flags | textureFilterFlags(file));
    rep_ = new TextureRep(
        CachedTexture(file, flags, frameWidth, frameHeight, firstFrame, frameCount), flags);
}

Texture::Texture(int width, int height, int flags, int frameCount) {
    flags = textureFlags(flags);
    rep_ = new TextureRep(CachedTexture(width, height, flags, frameCount), flags);
}

Texture::Texture(const Texture& other) : rep_(other.rep_) {
    if (rep_) ++rep_->references;
}

Texture& Texture::operator=(const Texture& other) {
    // Raised before release, so assigning a texture to itself, or to a copy sharing its rep, never
    // frees the rep in between.
    if (other.rep_) ++other.rep_->references;
    release();
    rep_ = other.rep_;
    return *this;
}

Texture::~Texture() { release(); }

void Texture::release() {
    if (rep_ && --rep_->references == 0) delete rep_;
    rep_ = nullptr;
}

void Texture::setScale(float u, float v) {
    if (!rep_) return;
    rep_->uScale = u;
    rep_->vScale = v;
    rep_->hasMatrix = true;
    rep_->matrixValid = false;
}

void Texture::setRotation(float radians) {
    if (!rep_) return;
    rep_->rotation = radians;
    rep_->hasMatrix = true;
    rep_->matrixValid = false;
}

void Texture::setPosition(float u, float v) {
    if (!rep_) return;
    rep_->uPosition = u;
    rep_->vPosition = v;
    rep_->hasMatrix = true;
    rep_->matrixValid = false;
}

void Texture::setBlend(int blend) {
    if (rep_) rep_->blend = blend;
}

void Texture::setCoords(int coords) {
    if (rep_) rep_->coords = coords;
}

gxCanvas* Texture::getCanvas(int frame) const {
    // Also null for every frame of a texture whose cache entry gave no frames, which is how a
    // failed load shows.
    if (!rep_ || frame < 0 || frame >= static_cast<int>(rep_->frames.size())) return nullptr;
    return rep_->frames[frame];
}

int Texture::getFrameCount() const { return rep_ ? static_cast<int>(rep_->frames.size()) : 0; }

int Texture::getFlags() const {
    const gxCanvas* first = getCanvas(0);
    return first ? first->getFlags() : 0;
}

bool Texture::isTransparent() const { return rep_ && rep_->transparent; }
int Texture::getBlend() const { return rep_ ? rep_->blend : 0; }
int Texture::getCoords() const { return rep_ ? rep_->coords : 0; }

CachedTexture Texture::getCachedTexture() const { return rep_ ? rep_->cache : CachedTexture(); }

const DeviceMatrix* Texture::getMatrix() const {
    if (!rep_ || !rep_->hasMatrix) return nullptr;
    // getMatrix is const but writes through the shared rep, so every copy sees the rebuilt matrix.
    TextureRep& r = *rep_;
    if (!r.matrixValid) {
        const float c = std::cos(r.rotation), s = std::sin(r.rotation);
        // For example, rotation 0, scales 2 and 1 and position 0.5, 0 give u' = 2u + 0.5 and v' =
        // v.
        r.matrix = {{{c * r.uScale, -s * r.vScale, 0, 0},
                     {s * r.uScale, c * r.vScale, 0, 0},
                     {r.uPosition, r.vPosition, 0, 0},
                     {0, 0, 0, 1}}};
        r.matrixValid = true;
    }
    return &r.matrix;
}
