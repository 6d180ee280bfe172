#pragma once

#include "media/canvas/pixel_format.h"
#include "platform/surface/surface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GraphicsStore;
class gxFont;

using CanvasRect = SurfaceRect;

// The one drawable 2D surface: buffers, images, font atlases and textures (a cube map's
// six faces among them). It keeps the drawing state of the 2D commands, draws clipped to
// its viewport, reaches its pixels only through a counted lock, counts every change in
// its modification count, and keeps per-row collision masks once a pixel test needed
// them. Made and destroyed by the graphics object that owns it.
class gxCanvas {
public:
    gxCanvas(GraphicsStore* graphics, std::shared_ptr<PixelSurface> surface, int flags);
    ~gxCanvas();
    gxCanvas(const gxCanvas&) = delete;
    gxCanvas& operator=(const gxCanvas&) = delete;

    int getFlags() const { return flags_; }
    int getWidth() const { return bounds_.right; }
    int getHeight() const { return bounds_.bottom; }
    int getDepth() const { return format_.getDepth(); }
    const gxPixelFormat& getFormat() const { return format_; }
    PixelSurface* getSurface() const { return currentSurface_; }
    // The surface to bind as a texture, its mipmaps rebuilt first when stale.
    PixelSurface* getTexSurface();
    GraphicsStore* getGraphics() const { return graphics_; }

    void setModified(int count) { modCount_ = count; }
    int getModified() const { return modCount_; }

    void setFont(gxFont* f) { font_ = f; }
    gxFont* getFont() const { return font_; }
    void setColor(uint32_t argb);
    void setClsColor(uint32_t argb);
    void setMask(uint32_t argb);
    uint32_t getColor() const { return format_.toArgb(color_); }
    uint32_t getMask() const { return format_.toArgb(maskColor_); }
    uint32_t getClsColor() const { return format_.toArgb(clsColor_); }
    void setOrigin(int x, int y);
    void getOrigin(int* x, int* y) const;
    void setHandle(int x, int y);
    void getHandle(int* x, int* y) const;
    void setViewport(int x, int y, int w, int h);
    void getViewport(int* x, int* y, int* w, int* h) const;

    void cls();
    void plot(int x, int y);
    void line(int x1, int y1, int x2, int y2);
    void rect(int x, int y, int w, int h, bool solid);
    void oval(int x, int y, int w, int h, bool solid);
    void text(int x, int y, const std::string& text);
    void blit(int x, int y, gxCanvas* src, int sx, int sy, int w, int h, bool solid);

    bool lock();
    void unlock();
    int getLockCount() const { return lockCount_; }

    void setPixel(int x, int y, uint32_t argb);
    uint32_t getPixel(int x, int y);
    // Raw access to a locked canvas: no origin, no viewport, no lock. The caller should
    // keep the point inside the surface, but an unlocked canvas or a point outside would
    // reach memory that is not the canvas's: those do nothing (read the mask colour).
    // Inline: programs call them for every pixel of a frame.
    void setPixelFast(int x, int y, uint32_t argb) {
        if (!fastPointInside(x, y)) return;
        format_.plot(pixelAddress(x, y), argb);
        ++modCount_;
    }
    uint32_t getPixelFast(int x, int y) const {
        return fastPointInside(x, y) ? format_.point(pixelAddress(x, y)) : getMask();
    }
    void copyPixel(int x, int y, gxCanvas* src, int sx, int sy);
    void copyPixelFast(int x, int y, gxCanvas* src, int sx, int sy);

    void updateBitMask(const CanvasRect& r);
    void damage(const CanvasRect& r);
    // Builds the collision masks of the whole canvas unless they exist.
    void ensureMasks();
    // A row of the collision masks (null until they exist): bit 31 of word k is pixel 32k.
    const uint32_t* getMaskRow(int y) const;
    int getMaskRowWords() const { return maskRowWords_; }
    bool collide(int x1, int y1, gxCanvas* other, int x2, int y2, bool solid);
    bool rect_collide(int x, int y, int rx, int ry, int rw, int rh, bool solid);

    void backup();
    void restore();
    bool attachZBuffer();
    void releaseZBuffer();
    PixelSurface* getZBuffer() const { return zbuffer_; }

    // Faces in the order -X, +Z, +X, -Z, +Y, -Y.
    void setCubeFace(int face);
    void setCubeMode(int mode) { cubeMode_ = mode; }
    int getCubeMode() const { return cubeMode_; }

private:
    void fillRect(const CanvasRect& r, uint32_t pixel);
    void updateMasksOver(const CanvasRect& r);
    void drawLine(int x1, int y1, int x2, int y2);
    void outlineOval(const CanvasRect& r, const CanvasRect& clipped, float halfH, float ratio,
                     float cx, float cy);
    uint8_t* pixelAddress(int x, int y) const {
        return lockedBits_ + y * pitch_ + x * format_.bytesPerPixel;
    }
    bool fastPointInside(int x, int y) const {
        return lockedBits_ && static_cast<unsigned>(x) < static_cast<unsigned>(bounds_.right) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(bounds_.bottom);
    }
    bool inViewport(int x, int y) const {
        return x >= viewport_.left && x < viewport_.right && y >= viewport_.top &&
               y < viewport_.bottom;
    }

    int flags_;
    int cubeMode_ = 1;
    GraphicsStore* graphics_;
    std::shared_ptr<PixelSurface> surface_;
    PixelSurface* currentSurface_;
    PixelSurface* zbuffer_ = nullptr;
    PixelSurface* cubeFaces_[6] = {};
    int modCount_ = 0;
    std::shared_ptr<PixelSurface> backupSurface_;
    int pitch_ = 0;
    int lockCount_ = 0;
    int lockModCount_ = 0;
    int mipModCount_ = 0;
    uint8_t* lockedBits_ = nullptr;
    int maskRowWords_ = 0;
    std::vector<uint32_t> masks_;
    CanvasRect bounds_; // {0, 0, width, height}
    gxPixelFormat format_;
    gxFont* font_ = nullptr;
    CanvasRect viewport_;
    int originX_ = 0, originY_ = 0;
    int handleX_ = 0, handleY_ = 0;
    uint32_t maskColor_ = 0;
    uint32_t color_ = 0;
    uint32_t colorArgb_ = 0;
    uint32_t clsColor_ = 0;
};
