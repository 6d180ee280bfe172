#pragma once

#include <optional>

class gxCanvas;

// A 2 x 2 matrix: the point (x, y), taken relative to a canvas's handle, goes to
// (a x + c y, b x + d y). On the screen y grows downward, so the rotation with
// a = cos t, b = sin t, c = -sin t, d = cos t turns clockwise.
struct CanvasMatrix {
    float a = 1, b = 0, c = 0, d = 1;
};

// The box of whole pixels around the transformed corners of a canvas, and the handle
// that keeps the canvas's handle point where it was.
struct TransformedBox {
    int width = 0;
    int height = 0;
    int handleX = 0;
    int handleY = 0;
};

// Nothing when the matrix cannot be inverted (or holds no finite numbers) or the box is
// empty or larger than any canvas.
std::optional<TransformedBox> transformedBox(int width, int height, int handleX, int handleY,
                                             const CanvasMatrix& matrix);

// Paints dest, a canvas of the transformed box with its handle, with the source (whose
// handle is (handleX, handleY)) seen through the matrix: the centre of each pixel is
// mapped back into the source and takes the colour there, blended from the four nearest
// source pixels when filtering. Source points outside its viewport read its mask colour,
// so the corners around the picture take the mask colour.
void drawTransformed(gxCanvas& dest, gxCanvas& source, const CanvasMatrix& matrix, int handleX,
                     int handleY, bool filter);

// A new canvas (flags 0) of the source's graphics object, painted by drawTransformed,
// with the handle of its box and the source's mask colour. Null when transformedBox has
// no box or the canvas cannot be made.
gxCanvas* transformCanvas(gxCanvas& source, const CanvasMatrix& matrix, int handleX, int handleY,
                          bool filter);
