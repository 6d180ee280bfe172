#pragma once

// The object of one open graphics mode: the size of its front and back buffers.
class gxGraphics {
public:
    gxGraphics(int width, int height) : width_(width), height_(height) {}

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // What lives in plain memory survives a suspension; there is nothing yet to save
    // around one.
    void backup() {}
    void restore() {}

private:
    int width_;
    int height_;
};
