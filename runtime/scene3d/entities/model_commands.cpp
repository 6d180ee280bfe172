#include "scene3d/entities/model_commands.h"

#include "scene3d/device/colour_channel.h"
#include "scene3d/entities/entity.h"
#include "scene3d/entities/model.h"
#include "scene3d/materials/brush.h"
#include "scene3d/materials/command_checks.h"
#include "scene3d/world/command_frame.h"

// Without a debugger the handles go unchecked; an entity that is no model, a null brush
// or texture, or a slot outside the brush's 8 then leaves everything as it was.

namespace {

// The model behind the handle, or null for an entity of another kind.
Model* modelOf(int handle) { return checkModel(entityOf(handle)); }

bool isSlot(int index) { return index >= 0 && index < Brush::slotCount; }

} // namespace

void PaintEntity(int entity, int brush) {
    Model* model = modelOf(entity);
    const Brush* source = checkedBrush(brush);
    if (model && source) model->setBrush(*source);
}

void EntityColor(int entity, float red, float green, float blue) {
    if (Model* model = modelOf(entity))
        model->setColor(colourChannel(red), colourChannel(green), colourChannel(blue));
}

void EntityAlpha(int entity, float alpha) {
    if (Model* model = modelOf(entity)) model->setAlpha(alpha);
}

void EntityShininess(int entity, float shininess) {
    if (Model* model = modelOf(entity)) model->setShininess(shininess);
}

void EntityTexture(int entity, int texture, int frame, int index) {
    Model* model = modelOf(entity);
    const Texture* source = checkedTexture(texture);
    if (model && source && isSlot(index)) model->setTexture(index, *source, frame);
}

void EntityBlend(int entity, int blend) {
    if (Model* model = modelOf(entity)) model->setBlend(blend);
}

void EntityFX(int entity, int fx) {
    if (Model* model = modelOf(entity)) model->setFX(fx);
}

// There is no command that switches the fading off again.
void EntityAutoFade(int entity, float near, float far) {
    if (Model* model = modelOf(entity)) model->setAutoFade(near, far);
}

int GetEntityBrush(int entity) {
    Model* model = modelOf(entity);
    return model ? issueBrush(new Brush(model->getBrush())) : 0;
}
