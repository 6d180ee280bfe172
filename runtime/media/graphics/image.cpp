/*
 * Keeps the set of live images and the operations the image commands call. Every image is made
 * through entered, which wraps canvases of the current gx_graphics and adds the image to
 * image_set. freeImage removes it, moves the current buffer off its frames and deletes it, which
 * frees the frames through the graphics object. Handles become images through imageArgument and
 * frameArgument, which check membership only when the debug flag is set. Each path that makes
 * several frames frees those already made when one fails.
 */
#include "media/graphics/image.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "core/values/saturated.h"
#include "media/canvas/canvas.h"
#include "media/canvas/canvas_flags.h"
#include "media/canvas/canvas_transform.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"

#include <algorithm>

std::set<Image*> image_set;

Image::Image(gxGraphics* graphics, std::vector<gxCanvas*> frames)
    : graphics_(graphics), frames_(std::move(frames)) {}

Image::~Image() {
    // Each frame goes back to the graphics object the image was made with.
    for (gxCanvas* frame : frames_) graphics_->freeCanvas(frame);
}

bool Image::holds(const gxCanvas* canvas) const {
    return std::find(frames_.begin(), frames_.end(), canvas) != frames_.end();
}

void Image::replaceFrame(int index, gxCanvas* canvas) {
    // The old frame is freed before its slot is overwritten; callers pass an index below
    // frameCount.
    graphics_->freeCanvas(frames_[index]);
    frames_[index] = canvas;
}

namespace {

Image* entered(std::vector<gxCanvas*> frames) {
    // New images are tied to the graphics object current at their making.
    Image* image = new Image(gx_graphics, std::move(frames));
    image_set.insert(image);
    return image;
}

void freeFrames(const std::vector<gxCanvas*>& frames) {
    for (gxCanvas* frame : frames) gx_graphics->freeCanvas(frame);
}

void applyAutoMidHandle(gxCanvas* frame) {
    // Integer halves: a 33x17 frame gets its handle at (16, 8).
    if (auto_midhandle) frame->setHandle(frame->getWidth() / 2, frame->getHeight() / 2);
}

// The front buffer becomes current before a frame of the image stops being a buffer.
void leaveImageBuffer(const Image& image) {
    // gx_canvas is the current buffer; if one of the image's frames is current, drawing is moved
    // to the front canvas.
    if (image.holds(gx_canvas)) setBuffer(gx_graphics->getFrontCanvas());
}

// How far the tiles lie from a viewport edge: the distance to the tile position, within
// one tile size (a whole tile, not 0, for a negative distance that the size divides).
long long tileShift(long long distance, int size) {
    // A distance of -10 with size 16 gives 16 - 10 = 6, and 40 gives 8.
    return distance < 0 ? size - (-distance) % size : distance % size;
}

Image* imageArgument(int handle) {
    Image* image = objectOfHandle<Image>(handle);
    // Without the debug flag, the handle is resolved with no membership check.
    if (debugFlag() && !image_set.count(image)) raiseRuntimeError("Image does not exist");
    return image;
}

} // namespace

gxCanvas* frameArgument(int handle, int frame) {
    Image* image = imageArgument(handle);
    // With the debug flag clear, an index outside 0 to frameCount - 1 gives null.
    if (frame >= 0 && frame < image->frameCount()) return image->frame(frame);
    if (debugFlag()) raiseRuntimeError("Image frame out of range");
    return nullptr;
}

Image* loadImage(const std::string& file) {
    gxCanvas* frame = gx_graphics->loadCanvas(file, 0);
    if (!frame) return nullptr;
    applyAutoMidHandle(frame);
    return entered({frame});
}

Image* loadAnimImage(const std::string& file, int cellWidth, int cellHeight, int first, int count) {
    if (count <= 0) raiseRuntimeError("Illegal frame count");
    if (first < 0) raiseRuntimeError("Illegal first frame");
    // The cells per row and per column divide by the cell size.
    if (cellWidth < 1 || cellHeight < 1) return nullptr;
    // The strip is only a source for cutting; it is freed on every path past this point.
    gxCanvas* strip = gx_graphics->loadCanvas(file, canvasSystemMemory);
    if (!strip) return nullptr;
    const int stripWidth = strip->getWidth();
    // For a 100x70 strip with 32x32 cells, perRow is 3 and the rows are 2, so there are 6 cells.
    // first 2 with count 5 needs 7 cells and fails. The sum first + count is taken in long long.
    const int perRow = stripWidth / cellWidth;
    const long long cells = 1LL * perRow * (strip->getHeight() / cellHeight);
    if (cells < 1LL * first + count) {
        gx_graphics->freeCanvas(strip);
        raiseRuntimeError("Not enough frames in bitmap");
    }
    // This is the starting cell's corner: first 4 with 3 cells per row starts at (32, 32).
    int x = cellWidth * (first % perRow);
    int y = cellHeight * (first / perRow);
    std::vector<gxCanvas*> frames;
    for (int i = 0; i < count; ++i) {
        gxCanvas* frame = gx_graphics->createCanvas(cellWidth, cellHeight, 0);
        if (!frame) {
            freeFrames(frames);
            gx_graphics->freeCanvas(strip);
            return nullptr;
        }
        // The last argument is the solid flag, as in tileImage.
        frame->blit(0, 0, strip, x, y, cellWidth, cellHeight, true);
        applyAutoMidHandle(frame);
        frames.push_back(frame);
        // The cursor moves right only if a whole further cell fits in the row. In a 100-wide strip
        // with 32-wide cells, x 64 plus 64 is 128, so it wraps; pixels 96 to 99 are never used.
        if (x + 2 * cellWidth <= stripWidth) {
            x += cellWidth;
        } else {
            x = 0;
            y += cellHeight;
        }
    }
    gx_graphics->freeCanvas(strip);
    return entered(std::move(frames));
}

Image* createImage(int width, int height, int count) {
    std::vector<gxCanvas*> frames;
    // A count below 1 skips the loop and gives an image with no frames.
    for (int i = 0; i < count; ++i) {
        gxCanvas* frame = gx_graphics->createCanvas(width, height, 0);
        if (!frame) {
            freeFrames(frames);
            return nullptr;
        }
        applyAutoMidHandle(frame);
        frames.push_back(frame);
    }
    return entered(std::move(frames));
}

Image* copyImage(const Image& image) {
    std::vector<gxCanvas*> copies;
    for (gxCanvas* frame : image.frames()) {
        gxCanvas* copy = gx_graphics->createCanvas(frame->getWidth(), frame->getHeight(), 0);
        if (!copy) {
            freeFrames(copies);
            return nullptr;
        }
        int handleX, handleY;
        frame->getHandle(&handleX, &handleY);
        // The source's handle is zeroed for the blit so the pixels land at (0, 0) unshifted, then
        // it is put back.
        frame->setHandle(0, 0);
        copy->blit(0, 0, frame, 0, 0, frame->getWidth(), frame->getHeight(), true);
        frame->setHandle(handleX, handleY);
        copy->setHandle(handleX, handleY);
        // The copy takes the source's mask colour, so masked drawing treats it the same way.
        copy->setMask(frame->getMask());
        copies.push_back(copy);
    }
    return entered(std::move(copies));
}

void freeImage(Image* image) {
    // The image leaves the set first; an unknown pointer stops here.
    if (!image_set.erase(image)) return;
    leaveImageBuffer(*image);
    delete image;
}

// Each pass takes the set's first element again, since freeImage erases it.
void freeAllImages() {
    while (!image_set.empty()) freeImage(*image_set.begin());
}

void grabImage(gxCanvas* frame, int x, int y) {
    int originX, originY, handleX, handleY;
    gx_canvas->getOrigin(&originX, &originY);
    frame->getHandle(&handleX, &handleY);
    const int width = frame->getWidth(), height = frame->getHeight();
    // The viewport covers the whole frame, so a viewport set earlier cannot clip the grab.
    frame->setViewport(0, 0, width, height);
    // The source corner is the point plus the buffer's origin minus the frame's handle: x 100,
    // origin 10 and handle 16 give 94. saturatedInt keeps extreme sums within int.
    frame->blit(0, 0, gx_canvas, saturatedInt(1LL * x + originX - handleX),
                saturatedInt(1LL * y + originY - handleY), width, height, true);
}

void tileImage(gxCanvas* frame, int x, int y, bool solid) {
    int originX, originY, left, top, viewWidth, viewHeight, handleX, handleY;
    gx_canvas->getOrigin(&originX, &originY);
    gx_canvas->getViewport(&left, &top, &viewWidth, &viewHeight);
    frame->getHandle(&handleX, &handleY);
    const int width = frame->getWidth(), height = frame->getHeight();
    // (e, p) draws a tile on the viewport's corner; the tiles are shifted from there so
    // that one of them lies where drawing the frame at (x, y) would put it.
    const long long e = 1LL * left + handleX - originX;
    const long long f = tileShift(x - e, width);
    long long p = 1LL * top + handleY - originY;
    p += tileShift(y - p, height);
    // Both loops start one tile before the corner, so the partly visible tiles at the left and top
    // edges are also drawn.
    for (int row = -height; row < viewHeight; row += height)
        for (int column = -width; column < viewWidth; column += width)
            gx_canvas->blit(static_cast<int>(e + f + column), static_cast<int>(p + row), frame, 0,
                            0, width, height, solid);
}

void transformImage(Image& image, const CanvasMatrix& matrix) {
    // The current buffer is moved off before any frame is replaced, because replaceFrame frees the
    // old canvases.
    leaveImageBuffer(image);
    for (int i = 0; i < image.frameCount(); ++i) {
        gxCanvas* frame = image.frame(i);
        int handleX, handleY;
        frame->getHandle(&handleX, &handleY);
        // A frame is replaced only when transformCanvas gives a new canvas.
        if (gxCanvas* transformed = transformCanvas(*frame, matrix, handleX, handleY, tform_filter))
            image.replaceFrame(i, transformed);
    }
}
