#include "core/boundary/command_arguments.h"
#include "scene3d/device/colour_channel.h"
#include "scene3d/materials/brush.h"
#include "scene3d/materials/command_checks.h"
#include "scene3d/materials/material_commands.h"

namespace {

bool isSlot(int index) { return index >= 0 && index < Brush::slotCount; }

} // namespace

int CreateBrush(float red, float green, float blue) {
    check3DMode();
    Brush* brush = new Brush;
    brush->setColor(colourChannel(red), colourChannel(green), colourChannel(blue));
    return issueBrush(brush);
}

// The texture is the brush's alone: it joins no set, and goes with the brush.
int LoadBrush(RuntimeString* file, int flags, float uScale, float vScale) {
    const std::string name = take(file);
    check3DMode();
    Texture texture(name, flags);
    if (!texture.getCanvas(0)) return 0;
    if (uScale != 1 || vScale != 1) texture.setScale(1 / uScale, 1 / vScale);
    Brush* brush = new Brush;
    brush->setTexture(0, texture, 0);
    return issueBrush(brush);
}

void FreeBrush(int handle) {
    if (handle) freeBrush(checkedBrush(handle));
}

void BrushColor(int brush, float red, float green, float blue) {
    checkedBrush(brush)->setColor(colourChannel(red), colourChannel(green), colourChannel(blue));
}

void BrushAlpha(int brush, float alpha) { checkedBrush(brush)->setAlpha(alpha); }
void BrushShininess(int brush, float shininess) { checkedBrush(brush)->setShininess(shininess); }

// A brush has 8 slots: another index, or no texture, leaves it as it was.
void BrushTexture(int brush, int texture, int frame, int index) {
    Brush* target = checkedBrush(brush);
    const Texture* source = checkedTexture(texture);
    if (source && isSlot(index)) target->setTexture(index, *source, frame);
}

// A new handle sharing the slot's texture; one without frames for an empty slot.
int GetBrushTexture(int brush, int index) {
    const Brush* source = checkedBrush(brush);
    if (!isSlot(index)) return 0;
    return issueTexture(new Texture(source->getTexture(index)));
}

void BrushBlend(int brush, int blend) { checkedBrush(brush)->setBlend(blend); }
void BrushFX(int brush, int fx) { checkedBrush(brush)->setFX(fx); }
