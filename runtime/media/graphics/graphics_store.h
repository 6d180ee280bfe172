#pragma once

#include "media/canvas/surface_settings.h"

#include <set>
#include <string>

class gxCanvas;
class gxFont;

// The canvases and fonts of one graphics object: it makes them, keeps each in its set
// while it lives (a pointer is a live canvas or font exactly while it is in its set), and
// destroys what is left when it goes, fonts first. It also holds the surface settings
// that the 3D device fills, and the font files added for the process. One graphics
// object exists at a time.
class GraphicsStore {
public:
    // displayWidth is the front buffer's width: font atlases wrap their rows at it. The
    // default font is loaded here.
    GraphicsStore(const SurfaceSettings& settings, int displayWidth);
    ~GraphicsStore();
    GraphicsStore(const GraphicsStore&) = delete;
    GraphicsStore& operator=(const GraphicsStore&) = delete;

    SurfaceSettings& settings() { return settings_; }
    int getWidth() const { return displayWidth_; }
    gxFont* getDefaultFont() const { return defaultFont_; }

    // Each returns null on failure.
    gxCanvas* createCanvas(int width, int height, int flags);
    gxCanvas* loadCanvas(const std::string& file, int flags);
    gxCanvas* verifyCanvas(gxCanvas* canvas) const;
    // A canvas that is not in the set is left alone.
    void freeCanvas(gxCanvas* canvas);

    // flags: 1 bold, 2 italic, 4 underline. A name with a "." names a font file.
    gxFont* loadFont(const std::string& name, int height, int flags);
    gxFont* verifyFont(gxFont* font) const;
    void freeFont(gxFont* font);
    const std::set<std::string>& getFontFiles() const { return fontFiles_; }

    // Bytes of the pixels of every canvas in the set.
    long long surfaceBytes() const;
    // Each canvas of the set saves its pixels before a suspension, and puts them back
    // after it.
    void backup();
    void restore();

    // Scaled copy between canvases of any formats, then the destination is marked damaged.
    void copy(gxCanvas* dest, int dx, int dy, int dw, int dh, gxCanvas* src, int sx, int sy, int sw,
              int sh);

private:
    gxCanvas* adopt(gxCanvas* canvas);

    SurfaceSettings settings_;
    int displayWidth_;
    gxFont* defaultFont_ = nullptr;
    std::set<gxFont*> fontSet_;
    std::set<gxCanvas*> canvasSet_;
    std::set<std::string> fontFiles_;
};
