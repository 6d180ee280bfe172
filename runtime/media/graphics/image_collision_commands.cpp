/*
 * Exposes collision tests between image frames and rectangles as runtime commands. Each image test
 * resolves its frames through frameArgument and hands the work to gxCanvas::collide or
 * rect_collide. The Overlap commands always use frame 0 and pass boxes as true; the Collide
 * commands use the frames given and pass false. RectsOverlap does plain arithmetic, and
 * registerImageCollisionCommands hands the table to registerCommands.
 */
#include "core/boundary/boundary.h"
#include "core/boundary/command_table.h"
#include "media/canvas/canvas.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/image.h"

namespace {

// The images are checked in turn, the first one first. A frame that does not exist (an
// image without frames) touches nothing.
int collide(int image1, int x1, int y1, int frame1, int image2, int x2, int y2, int frame2,
            bool boxes) {
    // Both frames are looked up before the && is tested, so the second image argument goes through
    // frameArgument's checks even when the first frame is null.
    gxCanvas* first = frameArgument(image1, frame1);
    gxCanvas* second = frameArgument(image2, frame2);
    // Short-circuits: a null frame gives 0 without calling collide.
    return first && second && first->collide(x1, y1, second, x2, y2, boxes);
}

int ImagesOverlap(int image1, int x1, int y1, int image2, int x2, int y2) {
    return collide(image1, x1, y1, 0, image2, x2, y2, 0, true);
}

int ImagesCollide(int image1, int x1, int y1, int frame1, int image2, int x2, int y2, int frame2) {
    return collide(image1, x1, y1, frame1, image2, x2, y2, frame2, false);
}

// Edges only: a rectangle of no width inside another overlaps it.
int RectsOverlap(int x1, int y1, int width1, int height1, int x2, int y2, int width2, int height2) {
    // Widening to long long keeps x + width from wrapping, so x1 = 2147483647 with width1 = 1
    // compares against 2147483648. The comparisons are strict, so rectangles that only touch do
    // not overlap: x1 = 0, width1 = 10 and x2 = 10 gives 10 < 10, which is false.
    return x2 < 1LL * x1 + width1 && x1 < 1LL * x2 + width2 && y2 < 1LL * y1 + height1 &&
           y1 < 1LL * y2 + height2;
}

int rectCollide(int image, int x, int y, int frame, int rectX, int rectY, int width, int height,
                bool boxes) {
    gxCanvas* canvas = frameArgument(image, frame);
    // A missing frame gives 0 without calling rect_collide.
    return canvas && canvas->rect_collide(x, y, rectX, rectY, width, height, boxes);
}

int ImageRectOverlap(int image, int x, int y, int rectX, int rectY, int width, int height) {
    return rectCollide(image, x, y, 0, rectX, rectY, width, height, true);
}

int ImageRectCollide(int image, int x, int y, int frame, int rectX, int rectY, int width,
                     int height) {
    return rectCollide(image, x, y, frame, rectX, rectY, width, height, false);
}

// Registration order is part of the linking interface.
const Command commands[] = {
    {"%ImagesOverlap%image1%x1%y1%image2%x2%y2", routine<ImagesOverlap>},
    {"%ImagesCollide%image1%x1%y1%frame1%image2%x2%y2%frame2", routine<ImagesCollide>},
    {"%RectsOverlap%x1%y1%width1%height1%x2%y2%width2%height2", routine<RectsOverlap>},
    {"%ImageRectOverlap%image%x%y%rect_x%rect_y%rect_width%rect_height", routine<ImageRectOverlap>},
    {"%ImageRectCollide%image%x%y%frame%rect_x%rect_y%rect_width%rect_height",
     routine<ImageRectCollide>},
};

} // namespace

// Hands the whole table to the runtime in the order written.
void registerImageCollisionCommands(RegisterSymbol callback) {
    registerCommands(callback, commands);
}
