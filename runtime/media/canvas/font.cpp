#include "media/canvas/font.h"

#include "media/canvas/canvas.h"
#include "media/graphics/graphics_store.h"

gxFont::gxFont(GraphicsStore* graphics, gxCanvas* atlas, int maxWidth, int height, int first,
               int end, int defaultChar, std::vector<uint32_t> positions, std::vector<int> widths)
    : graphics(graphics), atlas(atlas), maxWidth(maxWidth), height(height), first(first),
      end(end), defaultChar(defaultChar), positions(std::move(positions)),
      widths(std::move(widths)) {
    atlas->setMask(0xFFFFFF);
    scratch = graphics->createCanvas(graphics->getWidth(), height, 0);
}

gxFont::~gxFont() {
    graphics->freeCanvas(atlas);
    graphics->freeCanvas(scratch);
}

int gxFont::indexOf(int c) const {
    if (c < first || c >= end) c = defaultChar;
    return c >= first && c < end ? c - first : -1;
}

int gxFont::getWidth(int c) const {
    const int index = indexOf(c);
    return index < 0 ? 0 : widths[index];
}

int gxFont::getWidth(const std::string& text) const {
    int total = 0;
    for (unsigned char c : text) total += getWidth(c);
    return total;
}

void gxFont::render(gxCanvas* target, uint32_t argb, int x, int y, const std::string& text) {
    const int total = getWidth(text);
    if (total <= 0) return;
    if (!scratch || scratch->getWidth() < total) {
        graphics->freeCanvas(scratch);
        scratch = graphics->createCanvas(total, height, 0);
        if (!scratch) return;
    }

    // Black is the scratch canvas's transparent colour: black text is drawn near black.
    scratch->setColor(argb);
    if ((scratch->getColor() & 0x00FFFFFF) == 0) scratch->setColor(0x000010);
    scratch->rect(0, 0, total, height, true);

    // The atlas's white glyph pixels are its mask colour: they are skipped, and the
    // colour below shows through them while each cell's black background is copied.
    int pen = 0;
    for (unsigned char c : text) {
        const int index = indexOf(c);
        if (index < 0) continue;
        const int cellX = static_cast<int>(positions[index] >> 16);
        const int cellY = static_cast<int>(positions[index] & 0xFFFF);
        scratch->blit(pen, 0, atlas, cellX, cellY, widths[index], height, false);
        pen += widths[index];
    }
    target->blit(x, y, scratch, 0, 0, total, height, false);
}
