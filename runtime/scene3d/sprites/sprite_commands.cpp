#include "scene3d/sprites/sprite_commands.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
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
