#include "scene3d/sprites/sprite_commands.h"

#include "core/boundary/command_arguments.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "media/canvas/canvas_flags.h"
#include "scene3d/materials/texture.h"
#include "scene3d/sprites/sprite.h"
#include "scene3d/world/command_frame.h"

namespace {

constexpr float degreesToRadians = 0.017453292f;

Sprite* spriteOf(int handle) {
    Model* model = entityOf(handle)->getModel();
    if (debugFlag() && !model) raiseRuntimeError("Entity is not a model");
    Sprite* sprite = model ? model->getSprite() : nullptr;
    if (debugFlag() && !sprite) raiseRuntimeError("Entity is not a sprite");
    return sprite;
}

} // namespace

int CreateSprite(int parentHandle) {
    Entity* parent = parentForNewEntity(parentHandle);
    Sprite* sprite = new Sprite;
    sprite->setFX(1);
    return placeNewEntity(sprite, parent);
}

// The texture belongs to the sprite alone: it is not a texture handle of the program. A
// masked picture draws opaque with the alpha test, an alpha one blended, any other one
// added to what lies behind it.
int LoadSprite(RuntimeString* file, int textureFlags, int parentHandle) {
    const std::string name = take(file);
    Entity* parent = parentForNewEntity(parentHandle);
    const Texture texture(name, textureFlags);
    if (!texture.getCanvas(0)) return 0;
    Sprite* sprite = new Sprite;
    sprite->setTexture(0, texture, 0);
    sprite->setFX(1);
    sprite->setBlend((textureFlags & canvasMasked) ? 0 : (textureFlags & canvasAlpha) ? 1 : 3);
    return placeNewEntity(sprite, parent);
}

void RotateSprite(int sprite, float angle) {
    spriteOf(sprite)->setRotation(angle * degreesToRadians);
}

void ScaleSprite(int sprite, float xScale, float yScale) {
    spriteOf(sprite)->setScale(xScale, yScale);
}

void HandleSprite(int sprite, float xHandle, float yHandle) {
    spriteOf(sprite)->setHandle(xHandle, yHandle);
}

void SpriteViewMode(int sprite, int viewMode) { spriteOf(sprite)->setViewMode(viewMode); }
