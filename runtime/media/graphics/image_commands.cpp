/*
 * Exposes the image commands to the runtime: loading, creating, copying, freeing and saving
 * images; drawing and tiling frames onto gx_canvas; masks and handles; and transforms. Commands
 * that take a frame resolve it through frameArgument and do nothing, or return 0, when it is null.
 * Commands over the whole image go through framedImage and work on every frame it lists. Scaling,
 * resizing, rotating and TFormImage all end in transformImage with a 2x2 matrix. New objects reach
 * the program through handleOf.
 */
#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/object_handle.h"
#include "media/canvas/bitmap_file.h"
#include "media/canvas/canvas.h"
#include "media/canvas/canvas_transform.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/image.h"
#include "platform/files/file_names.h"

#include <cmath>

namespace {

// Degrees to radians, in single precision.
constexpr float radiansPerDegree = 0.017453292f;

// An image argument of a command without a frame argument: with the debug flag set, the
// image must exist and have a frame. Null for an image without frames.
gxCanvas* firstFrame(int handle) { return frameArgument(handle, 0); }

// The commands that work on every frame do so over none when the image has none.
Image* framedImage(int handle) {
    // Under the debug flag, firstFrame is called only for the checks it makes, and its result is
    // dropped.
    if (debugFlag()) firstFrame(handle);
    return objectOfHandle<Image>(handle);
}

void draw(int handle, int x, int y, int frame, bool solid) {
    // Copies the whole frame, from its (0, 0) at its full size. DrawBlock passes solid as true and
    // DrawImage passes false.
    if (gxCanvas* canvas = frameArgument(handle, frame))
        gx_canvas->blit(x, y, canvas, 0, 0, canvas->getWidth(), canvas->getHeight(), solid);
}

void drawRect(int handle, int x, int y, int rectX, int rectY, int width, int height, int frame,
              bool solid) {
    // The source rectangle goes to blit as given.
    if (gxCanvas* canvas = frameArgument(handle, frame))
        gx_canvas->blit(x, y, canvas, rectX, rectY, width, height, solid);
}

void tile(int handle, int x, int y, int frame, bool solid) {
    if (gxCanvas* canvas = frameArgument(handle, frame)) tileImage(canvas, x, y, solid);
}

// Frame 0's handle, (0, 0) for an image without frames.
void firstHandle(int handle, int* x, int* y) {
    *x = *y = 0;
    // x and y are zeroed above, so an image without frames reads as (0, 0).
    if (const gxCanvas* frame = firstFrame(handle)) frame->getHandle(x, y);
}

void transform(int handle, float a, float b, float c, float d) {
    // The matrix goes to the image as a whole rather than to one frame.
    transformImage(*framedImage(handle), CanvasMatrix{a, b, c, d});
}

int LoadImage(RuntimeString* file) { return handleOf(loadImage(take(file))); }

int CopyImage(int handle) { return handleOf(copyImage(*framedImage(handle))); }

int CreateImage(int width, int height, int frames) {
    return handleOf(createImage(width, height, frames));
}

int LoadAnimImage(RuntimeString* file, int cellWidth, int cellHeight, int first, int count) {
    return handleOf(loadAnimImage(take(file), cellWidth, cellHeight, first, count));
}

void FreeImage(int handle) { freeImage(objectOfHandle<Image>(handle)); }

int SaveImage(int handle, RuntimeString* file, int frame) {
    // The string argument is taken before the frame is looked up, so it is taken even when the
    // function returns 0.
    const std::string name = take(file);
    gxCanvas* canvas = frameArgument(handle, frame);
    // Gives 0 for a missing frame or a failed save. The name goes through resolveFileName first.
    return canvas && saveCanvasBmp(*canvas, resolveFileName(name));
}

void GrabImage(int handle, int x, int y, int frame) {
    if (gxCanvas* canvas = frameArgument(handle, frame)) grabImage(canvas, x, y);
}
int ImageBuffer(int handle, int frame) { return handleOf(frameArgument(handle, frame)); }
void DrawImage(int handle, int x, int y, int frame) { draw(handle, x, y, frame, false); }
void DrawBlock(int handle, int x, int y, int frame) { draw(handle, x, y, frame, true); }

void TileImage(int handle, int x, int y, int frame) { tile(handle, x, y, frame, false); }
void TileBlock(int handle, int x, int y, int frame) { tile(handle, x, y, frame, true); }

void DrawImageRect(int handle, int x, int y, int rectX, int rectY, int width, int height,
                   int frame) {
    drawRect(handle, x, y, rectX, rectY, width, height, frame, false);
}

void DrawBlockRect(int handle, int x, int y, int rectX, int rectY, int width, int height,
                   int frame) {
    drawRect(handle, x, y, rectX, rectY, width, height, frame, true);
}

// red << 16 | green << 8 | blue, unmasked.
void MaskImage(int handle, int red, int green, int blue) {
    const Image* image = framedImage(handle);
    // For example, red 255, green 0, blue 255 gives 0xFF00FF. A value above 255 spills into the
    // next byte: green 256 sets the same bit as red 1.
    const uint32_t argb = (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
                          static_cast<uint32_t>(blue);
    // Every frame gets the same mask colour.
    for (gxCanvas* frame : image->frames()) frame->setMask(argb);
}

void HandleImage(int handle, int x, int y) {
    for (gxCanvas* frame : framedImage(handle)->frames()) frame->setHandle(x, y);
}

void MidHandle(int handle) {
    // Integer division: a frame 33 pixels wide gets a handle x of 16.
    for (gxCanvas* frame : framedImage(handle)->frames())
        frame->setHandle(frame->getWidth() / 2, frame->getHeight() / 2);
}

// Any nonzero value sets the global flag.
void AutoMidHandle(int enable) { auto_midhandle = enable != 0; }
int ImageWidth(int handle) {
    const gxCanvas* frame = firstFrame(handle);
    // 0 when the image has no frames.
    return frame ? frame->getWidth() : 0;
}

int ImageHeight(int handle) {
    const gxCanvas* frame = firstFrame(handle);
    return frame ? frame->getHeight() : 0;
}

int ImageXHandle(int handle) {
    int x, y;
    firstHandle(handle, &x, &y);
    return x;
}

int ImageYHandle(int handle) {
    int x, y;
    firstHandle(handle, &x, &y);
    return y;
}

// A diagonal matrix scales x and y separately without shearing.
void ScaleImage(int handle, float xScale, float yScale) { transform(handle, xScale, 0, 0, yScale); }

void ResizeImage(int handle, float width, float height) {
    const gxCanvas* frame = firstFrame(handle);
    // Without a frame there is no size to scale from, so nothing happens.
    if (!frame) return;
    // The scale is the ratio of the wanted size to frame 0's size: a 64-pixel-wide frame resized
    // to 128 gets an x scale of 2.
    ScaleImage(handle, width / static_cast<float>(frame->getWidth()),
               height / static_cast<float>(frame->getHeight()));
}

void RotateImage(int handle, float angle) {
    // For example, 90 degrees gives about 1.5708 radians.
    const float theta = angle * radiansPerDegree;
    const float cosine = std::cos(theta), sine = std::sin(theta);
    // A rotation matrix: at 90 degrees it is about (0, 1, -1, 0).
    transform(handle, cosine, sine, -sine, cosine);
}

void TFormImage(int handle, float a, float b, float c, float d) { transform(handle, a, b, c, d); }
// Any nonzero value sets the global flag.
void TFormFilter(int enable) { tform_filter = enable != 0; }

// Registration order is part of the linking interface.
const Command commands[] = {
    {"%LoadImage$bmpfile", routine<LoadImage>},
    {"%CopyImage%image", routine<CopyImage>},
    {"%CreateImage%width%height%frames=1", routine<CreateImage>},
    {"%LoadAnimImage$bmpfile%cellwidth%cellheight%first%count", routine<LoadAnimImage>},
    {"FreeImage%image", routine<FreeImage>},
    {"%SaveImage%image$bmpfile%frame=0", routine<SaveImage>},
    {"GrabImage%image%x%y%frame=0", routine<GrabImage>},
    {"%ImageBuffer%image%frame=0", routine<ImageBuffer>},
    {"DrawImage%image%x%y%frame=0", routine<DrawImage>},
    {"DrawBlock%image%x%y%frame=0", routine<DrawBlock>},
    {"TileImage%image%x=0%y=0%frame=0", routine<TileImage>},
    {"TileBlock%image%x=0%y=0%frame=0", routine<TileBlock>},
    {"DrawImageRect%image%x%y%rect_x%rect_y%rect_width%rect_height%frame=0",
     routine<DrawImageRect>},
    {"DrawBlockRect%image%x%y%rect_x%rect_y%rect_width%rect_height%frame=0",
     routine<DrawBlockRect>},
    {"MaskImage%image%red%green%blue", routine<MaskImage>},
    {"HandleImage%image%x%y", routine<HandleImage>},
    {"MidHandle%image", routine<MidHandle>},
    {"AutoMidHandle%enable", routine<AutoMidHandle>},
    {"%ImageWidth%image", routine<ImageWidth>},
    {"%ImageHeight%image", routine<ImageHeight>},
    {"%ImageXHandle%image", routine<ImageXHandle>},
    {"%ImageYHandle%image", routine<ImageYHandle>},
    {"ScaleImage%image#xscale#yscale", routine<ScaleImage>},
    {"ResizeImage%image#width#height", routine<ResizeImage>},
    {"RotateImage%image#angle", routine<RotateImage>},
    {"TFormImage%image#a#b#c#d", routine<TFormImage>},
    {"TFormFilter%enable", routine<TFormFilter>},
};

} // namespace

// Hands the whole table to the runtime in the order written.
void registerImageCommands(RegisterSymbol callback) { registerCommands(callback, commands); }
