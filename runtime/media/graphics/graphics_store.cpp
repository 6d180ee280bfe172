/*
 * Makes, tracks and destroys the canvases and fonts of one graphics object. A new canvas gets a
 * PixelSurface built from settings_ and is wrapped in a gxCanvas that points back at this store;
 * adopt then enters it in canvasSet_. The verify and free calls look a pointer up in its set
 * first, so an unknown pointer gives null or is ignored. Byte counts, backup and restore walk the
 * whole canvas set. On destruction, fonts go first, then the remaining canvases, then any process
 * font files.
 */
#include "media/graphics/graphics_store.h"

#include "media/canvas/canvas.h"
#include "media/canvas/font.h"
#include "media/canvas/image_loader.h"
#include "media/canvas/surface_copy.h"
#include "media/canvas/surface_creation.h"
#include "platform/font/font_face.h"

GraphicsStore::GraphicsStore(const SurfaceSettings& settings, int displayWidth)
    : settings_(settings), displayWidth_(displayWidth) {
    // The default font is loaded in the body, once settings_ and displayWidth_ already hold their
    // values.
    defaultFont_ = loadFont("courier", 12, 0);
}

GraphicsStore::~GraphicsStore() {
    // A font frees its canvases through this store: fonts go first, while the set holds them.
    while (!fontSet_.empty()) freeFont(*fontSet_.begin());
    // The canvases left are deleted directly; the set is cleared so that no dangling pointers stay
    // in it.
    for (gxCanvas* canvas : canvasSet_) delete canvas;
    canvasSet_.clear();
    // Process font files are removed only when some were added.
    if (!fontFiles_.empty()) removeProcessFontFiles();
}

// Returns the same pointer, so a caller can adopt a new canvas in one expression.
gxCanvas* GraphicsStore::adopt(gxCanvas* canvas) {
    canvasSet_.insert(canvas);
    return canvas;
}

gxCanvas* GraphicsStore::createCanvas(int width, int height, int flags) {
    std::shared_ptr<PixelSurface> surface = createSurface(width, height, flags, settings_);
    // A surface that cannot be made gives null, and nothing is adopted.
    if (!surface) return nullptr;
    gxCanvas* canvas = adopt(new gxCanvas(this, std::move(surface), flags));
    // A new surface holds zeros: where the clear colour is stored as 0 (opaque black in
    // every format without alpha) the clear would only write them again.
    if (canvas->getFormat().toPixel(canvas->getClsColor()) != 0)
        canvas->cls();
    else
        canvas->damage({0, 0, canvas->getWidth(), canvas->getHeight()});
    // Whichever branch ran, the whole canvas is now damaged. For a 64x32 canvas the rectangle is
    // {0, 0, 64, 32}, given as right and bottom edges rather than a size.
    return canvas;
}

gxCanvas* GraphicsStore::loadCanvas(const std::string& file, int flags) {
    std::shared_ptr<PixelSurface> surface = loadSurface(file, flags, settings_);
    if (!surface) return nullptr;
    // A loaded canvas is not cleared or damaged here, because its pixels come from the file.
    return adopt(new gxCanvas(this, std::move(surface), flags));
}

gxCanvas* GraphicsStore::verifyCanvas(gxCanvas* canvas) const {
    return canvasSet_.count(canvas) ? canvas : nullptr;
}

void GraphicsStore::freeCanvas(gxCanvas* canvas) {
    // erase returns 1 only for a member, so a second free or a foreign canvas deletes nothing.
    if (canvasSet_.erase(canvas)) delete canvas;
}

gxFont* GraphicsStore::verifyFont(gxFont* font) const {
    return fontSet_.count(font) ? font : nullptr;
}

void GraphicsStore::freeFont(gxFont* font) {
    if (!fontSet_.erase(font)) return;
    // Clearing the pointer makes getDefaultFont give null after the default font is freed.
    if (font == defaultFont_) defaultFont_ = nullptr;
    delete font;
}

long long GraphicsStore::surfaceBytes() const {
    long long bytes = 0;
    for (const gxCanvas* canvas : canvasSet_) {
        const PixelSurface& surface = *canvas->getSurface();
        // Pitch includes any row padding. long long keeps sums such as 4096-byte pitch times 4096
        // rows (16,777,216 bytes per canvas) from overflowing int.
        bytes += static_cast<long long>(surface.pitch()) * surface.height();
    }
    return bytes;
}

void GraphicsStore::backup() {
    for (gxCanvas* canvas : canvasSet_) canvas->backup();
}

void GraphicsStore::restore() {
    for (gxCanvas* canvas : canvasSet_) canvas->restore();
}

void GraphicsStore::copy(gxCanvas* dest, int dx, int dy, int dw, int dh, gxCanvas* src, int sx,
                         int sy, int sw, int sh) {
    // The destination is damaged only when copySurface reports success. Its right and bottom edges
    // are dx + dw and dy + dh, so dx 10 with dw 20 marks 10 to 30.
    if (copySurface(*dest->getSurface(), dx, dy, dw, dh, *src->getSurface(), sx, sy, sw, sh))
        dest->damage({dx, dy, dx + dw, dy + dh});
}
