#pragma once

#include "media/graphics/graphics_store.h"
#include "media/graphics/vertical_blank.h"
#include "media/window/presented_graphics.h"
#include "platform/display/gamma_ramp.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class PixelSurface;
class gxCanvas;
class gxFont;
class gxMesh;
class gxMovie;
class gxRuntime;
class gxScene;

// The object of one open graphics mode. The runtime window object makes one each time
// a mode opens and destroys it when the mode closes; in between it makes and owns
// everything drawn on: the front and back canvases, every other canvas and every font
// (through its store). It holds the gamma ramps, answers the display queries and saves
// and restores its canvases around a suspension.
class gxGraphics final : public PresentedGraphics {
public:
    // Takes one reference to each surface. Windowed modes pass one surface as both front
    // and back; full screen passes two of one size and format. Whether the mode is a 3D
    // one makes no difference to the object.
    gxGraphics(gxRuntime* runtime, std::shared_ptr<PixelSurface> front,
               std::shared_ptr<PixelSurface> back, bool threeD);
    ~gxGraphics() override;
    gxGraphics(const gxGraphics&) = delete;
    gxGraphics& operator=(const gxGraphics&) = delete;

    gxCanvas* getFrontCanvas() const override { return frontCanvas_.get(); }
    gxCanvas* getBackCanvas() const override { return backCanvas_.get(); }
    gxFont* getDefaultFont() const { return store_->getDefaultFont(); }

    int getWidth() const override;
    int getHeight() const override;
    int getDepth() const;

    void vwait() override;
    // Presents the back buffer (through the runtime window object).
    void flip(bool vwait);
    int getScanLine() const;
    int getTotalVidmem() const;
    int getAvailVidmem() const;

    // Only the low 8 bits of each index count. The ramps reach the display at the next
    // updateGamma, and only where it has a gamma control (full screen, where the display
    // takes ramps).
    void setGamma(int srcRed, int srcGreen, int srcBlue, float destRed, float destGreen,
                  float destBlue);
    void updateGamma(bool calibrate);
    void getGamma(int red, int green, int blue, float* destRed, float* destGreen,
                  float* destBlue) const;
    bool hasGammaControl() const { return gammaControl_; }

    void backup() override;
    void restore() override;

    // The canvas and font factories of the store; the front and back canvases count as
    // canvases of this object too.
    gxCanvas* createCanvas(int width, int height, int flags);
    gxCanvas* loadCanvas(const std::string& file, int flags);
    gxCanvas* verifyCanvas(gxCanvas* canvas) const;
    void freeCanvas(gxCanvas* canvas);
    gxFont* loadFont(const std::string& name, int height, int flags);
    gxFont* verifyFont(gxFont* font) const;
    void freeFont(gxFont* font);
    void copy(gxCanvas* dest, int dx, int dy, int dw, int dh, gxCanvas* src, int sx, int sy, int sw,
              int sh);

    // The 3D side, made through sceneDeviceHooks. At most one scene exists: null when
    // one does, or when no 3D device can draw on the back canvas.
    gxScene* createScene();
    // Frees every mesh with the scene; a scene that is not this object's is left alone.
    void freeScene(gxScene* scene);
    gxScene* getScene() const { return scene_; }
    // Vertex-buffer meshes of the scene's device; null without a scene. The flags are
    // not used.
    gxMesh* createMesh(int maxVerts, int maxTris, int flags);
    // A mesh that is not this object's is left alone.
    void freeMesh(gxMesh* mesh);
    // What a new 3D device offers: the formats its textures can take, the depth of its
    // depth buffer and its texture limits. Texture canvases are made by them from then
    // on; they stay when the scene goes.
    void useDeviceFormats(const std::vector<SurfaceFormat>& textureFormats, int depthBufferDepth,
                          const TextureCaps& caps);

    // openMovie gives null when the file is not a movie that plays; closeMovie leaves
    // alone a movie that this object did not open or closed already.
    gxMovie* openMovie(const std::string& file);
    void closeMovie(gxMovie* movie);

private:
    bool separateBuffers() const;

    gxRuntime* runtime_;
    // The store before the canvases: their constructor takes the store's default font.
    std::unique_ptr<GraphicsStore> store_;
    std::unique_ptr<gxCanvas> frontCanvas_;
    std::unique_ptr<gxCanvas> backCanvas_;
    // Each movie draws into a canvas of the store: movies go before the store does.
    std::set<gxMovie*> movieSet_;
    GammaRamp gamma_;
    // The ramps the display had when this object took its gamma control, given back when
    // the object goes.
    GammaRamp displayGamma_;
    bool gammaControl_ = false;
    VerticalBlank verticalBlank_;
    gxScene* scene_ = nullptr;
    std::set<gxMesh*> meshSet_;
    TextureCaps textureCaps_;
};

// Opens a graphics mode through the runtime window object (see gxRuntime::openGraphics)
// with a graphics object of this class; null when the mode cannot be had.
gxGraphics* openGraphics(gxRuntime* runtime, int width, int height, int depth, int driver,
                         int flags);
