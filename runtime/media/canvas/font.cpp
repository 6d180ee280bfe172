/*
 * Draws text with a font whose glyphs sit in cells of an atlas canvas: render fills a scratch
 * canvas with the text colour, copies each glyph cell over it side by side, then copies the
 * scratch onto the target. The font frees both canvases when destroyed.
 */
#include "media/canvas/font.h"

#include "media/canvas/canvas.h"
#include "media/graphics/graphics_store.h"

gxFont::gxFont(GraphicsStore* graphics, gxCanvas* atlas, int maxWidth, int height, int first,
               int end, int defaultChar, std::vector<uint32_t> positions, std::vector<int> widths)
    : graphics_(graphics), atlas_(atlas), maxWidth_(maxWidth), height_(height), first_(first),
      end_(end), defaultChar_(defaultChar), positions_(std::move(positions)),
      widths_(std::move(widths)) {
    atlas->setMask(0xFFFFFF);
    // The scratch starts as wide as the graphics object; render widens it when a text needs more.
    scratch_ = graphics->createCanvas(graphics->getWidth(), height, 0);
}

gxFont::~gxFont() {
    graphics_->freeCanvas(atlas_);
    graphics_->freeCanvas(scratch_);
}

int gxFont::indexOf(int c) const {
    if (c < first_ || c >= end_) c = defaultChar_;
    // Characters outside the range fall back to defaultChar; the result is -1 only when that is
    // outside too, and such characters take no width and are skipped.
    return c >= first_ && c < end_ ? c - first_ : -1;
}

int gxFont::getWidth(int c) const {
    const int index = indexOf(c);
    return index < 0 ? 0 : widths_[index];
}

int gxFont::getWidth(const std::string& text) const {
    int total = 0;
    // Bytes are read unsigned, so characters from 128 up are not negative.
    for (unsigned char c : text) total += getWidth(c);
    return total;
}

void gxFont::render(gxCanvas* target, uint32_t argb, int x, int y, const std::string& text) {
    const int total = getWidth(text);
    if (total <= 0) return;
    if (!scratch_ || scratch_->getWidth() < total) {
        graphics_->freeCanvas(scratch_);
        scratch_ = graphics_->createCanvas(total, height_, 0);
        // When the canvas cannot be made, scratch_ stays null and the next render tries again.
        if (!scratch_) return;
    }

    // Black is the scratch canvas's transparent colour: black text is drawn near black.
    scratch_->setColor(argb);
    if ((scratch_->getColor() & 0x00FFFFFF) == 0) scratch_->setColor(0x000010);
    scratch_->rect(0, 0, total, height_, true);

    // The atlas's white glyph pixels are its mask colour: they are skipped, and the
    // colour below shows through them while each cell's black background is copied.
    int pen = 0;
    for (unsigned char c : text) {
        const int index = indexOf(c);
        if (index < 0) continue;
        // A cell's position holds x in its high 16 bits and y in its low 16.
        const int cellX = static_cast<int>(positions_[index] >> 16);
        const int cellY = static_cast<int>(positions_[index] & 0xFFFF);
        scratch_->blit(pen, 0, atlas_, cellX, cellY, widths_[index], height_, false);
        pen += widths_[index];
    }
    target->blit(x, y, scratch_, 0, 0, total, height_, false);
}
