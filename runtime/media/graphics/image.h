#pragma once

#include <set>
#include <string>
#include <vector>

class gxCanvas;
class gxGraphics;
struct CanvasMatrix;

// What a 2D program draws as a sprite: an ordered list of frames, each a canvas of the
// graphics object with its own handle and mask colour (an image may have none). The
// image owns its frames and frees them through the graphics object when it goes.
class Image {
public:
    Image(gxGraphics* graphics, std::vector<gxCanvas*> frames);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int frameCount() const { return static_cast<int>(frames_.size()); }
    gxCanvas* frame(int index) const { return frames_[index]; }
    const std::vector<gxCanvas*>& frames() const { return frames_; }
    bool holds(const gxCanvas* canvas) const;
    // Puts the canvas in the frame's place and frees the frame.
    void replaceFrame(int index, gxCanvas* canvas);

private:
    gxGraphics* graphics_;
    std::vector<gxCanvas*> frames_;
};

// Every live image, from its making until FreeImage or the next change of mode. A
// pointer is a live image exactly while it is in the set.
extern std::set<Image*> image_set;

// The frame that an image argument and a frame argument of the image commands name.
// With the debug flag set, an image that is not in the set raises "Image does not exist"
// and a frame index that is negative or not below the frame count raises "Image frame
// out of range". Without it such a frame is null (every frame of an image without frames):
// the commands then do nothing and give 0.
gxCanvas* frameArgument(int handle, int frame);

// The ways to make an image; each enters it in the set, or gives null (nothing entered)
// when a file cannot be loaded or a canvas cannot be made. New frames get their handle
// in their middle while AutoMidHandle is on.
Image* loadImage(const std::string& file);
// count frames of cellWidth x cellHeight cut from a strip, row by row from cell first.
// A count below 1 raises "Illegal frame count", a first cell below 0 "Illegal first
// frame", a strip without first + count cells "Not enough frames in bitmap"; cells
// smaller than a pixel give null.
Image* loadAnimImage(const std::string& file, int cellWidth, int cellHeight, int first, int count);
// Frames cleared to black; no frames for a count below 1.
Image* createImage(int width, int height, int frames);
// Copies of every frame with their handles and mask colours.
Image* copyImage(const Image& image);

// Removes the image from the set and destroys it; the front buffer becomes current
// first when one of its frames is the current buffer. An unknown image is ignored.
void freeImage(Image* image);

// Copies into the frame the part of the current buffer that drawing the frame at (x, y)
// would cover.
void grabImage(gxCanvas* frame, int x, int y);
// Fills the current buffer's viewport with copies of the frame, one of them lying where
// drawing the frame at (x, y) would put it.
void tileImage(gxCanvas* frame, int x, int y, bool solid);
// Replaces every frame by its transformation about its handle (filtered while
// TFormFilter is on). A frame whose transformation cannot be had (a matrix without an
// inverse, a canvas too large to make) stays as it was.
void transformImage(Image& image, const CanvasMatrix& matrix);
