#include "core/boundary/command_arguments.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "media/canvas/canvas.h"
#include "scene3d/materials/command_checks.h"
#include "scene3d/materials/material_commands.h"
#include "scene3d/materials/texture.h"
#include "scene3d/materials/texture_filters.h"

namespace {

constexpr float radiansPerDegree = 0.017453292f;

// A texture whose file gave no frame is no texture for the program.
int issueLoaded(Texture* texture) {
    if (!texture->getCanvas(0)) {
        delete texture;
        return 0;
    }
    return issueTexture(texture);
}

} // namespace

int LoadTexture(RuntimeString* file, int flags) {
    const std::string name = take(file);
    check3DMode();
    return issueLoaded(new Texture(name, flags));
}

int LoadAnimTexture(RuntimeString* file, int flags, int width, int height, int first, int count) {
    const std::string name = take(file);
    check3DMode();
    return issueLoaded(new Texture(name, flags, width, height, first, count));
}

// Returned even when not every frame could be made.
int CreateTexture(int width, int height, int flags, int frames) {
    check3DMode();
    if (debugFlag() && frames <= 0) raiseRuntimeError("Illegal number of texture frames");
    return issueTexture(new Texture(width, height, flags, frames));
}

void FreeTexture(int handle) {
    if (handle) freeTexture(checkedTexture(handle));
}

void TextureBlend(int texture, int blend) { checkedTexture(texture)->setBlend(blend); }
void TextureCoords(int texture, int coords) { checkedTexture(texture)->setCoords(coords); }

// The program scales, turns and moves the texture on the surface; the matrix maps
// surface coordinates into the texture, the other way.
void ScaleTexture(int texture, float uScale, float vScale) {
    checkedTexture(texture)->setScale(1 / uScale, 1 / vScale);
}

void RotateTexture(int texture, float angle) {
    checkedTexture(texture)->setRotation(-(angle * radiansPerDegree));
}

void PositionTexture(int texture, float uOffset, float vOffset) {
    checkedTexture(texture)->setPosition(-uOffset, -vOffset);
}

// A texture without frames (its canvases could not be made) has no size.
int TextureWidth(int texture) {
    const gxCanvas* first = checkedTexture(texture)->getCanvas(0);
    return first ? first->getWidth() : 0;
}

int TextureHeight(int texture) {
    const gxCanvas* first = checkedTexture(texture)->getCanvas(0);
    return first ? first->getHeight() : 0;
}

RuntimeString* TextureName(int texture) {
    return new RuntimeString(checkedTexture(texture)->getCachedTexture().getName());
}

void SetCubeFace(int texture, int face) {
    if (gxCanvas* first = checkedTexture(texture)->getCanvas(0)) first->setCubeFace(face);
}

void SetCubeMode(int texture, int mode) {
    if (gxCanvas* first = checkedTexture(texture)->getCanvas(0)) first->setCubeMode(mode);
}

int TextureBuffer(int texture, int frame) {
    return handleOf(checkedTexture(texture)->getCanvas(frame));
}

void ClearTextureFilters() {
    check3DMode();
    clearTextureFilters();
}

void TextureFilter(RuntimeString* matchText, int flags) {
    const std::string text = take(matchText);
    check3DMode();
    addTextureFilter(text, flags);
}

int ActiveTextures() { return CachedTexture::activeCount(); }
