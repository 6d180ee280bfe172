/*
 * Implements the graphics object of an open mode. The constructor builds a GraphicsStore from the
 * front surface, wraps both surfaces in canvases of that store, clears them, and in full screen
 * saves the display's gamma ramps and works from them. Canvas, font and copy calls forward to the
 * store; the front and back canvases are owned here, and verifyCanvas also recognises them. Gamma
 * edits change gamma_ only, and updateGamma writes it to the display. The 3D side goes through the
 * sceneDeviceHooks table, with meshes belonging to the single scene and destroyed with it.
 * Video-memory answers measure surface bytes against a fixed total.
 */
#include "media/graphics/gx_graphics.h"

#include "media/canvas/canvas.h"
#include "media/graphics/gamma.h"
#include "media/graphics/scene_device_hooks.h"
#include "media/graphics/texture_formats.h"
#include "media/movies/gx_movie.h"
#include "media/window/gx_runtime.h"
#include "platform/surface/surface.h"

#include <algorithm>

namespace {

// Made-up figures of a display card: nothing here lives in video memory.
constexpr long long totalVideoMemory = 64LL * 1024 * 1024;

// The pitch-by-height product is widened to long long before multiplying.
long long surfaceBytes(const gxCanvas& canvas) {
    const PixelSurface& surface = *canvas.getSurface();
    return static_cast<long long>(surface.pitch()) * surface.height();
}

// The factory handed to gxRuntime::openGraphics, so the runtime builds a gxGraphics with the
// surfaces it chose.
PresentedGraphics* makeGraphics(gxRuntime* runtime, std::shared_ptr<PixelSurface> front,
                                std::shared_ptr<PixelSurface> back, bool threeD) {
    return new gxGraphics(runtime, std::move(front), std::move(back), threeD);
}

// Only the primary format is set here; texture and depth-buffer formats come later through
// useDeviceFormats.
SurfaceSettings settingsFor(const PixelSurface& front) {
    SurfaceSettings settings;
    settings.primaryFormat = front.format();
    return settings;
}

} // namespace

// One hook table shared by every graphics object; createScene and createMesh check that their hook
// is set before calling it.
SceneDeviceHooks sceneDeviceHooks;

// The store is built from *front in the initialiser list, before the body moves front away.
// VerticalBlank gets the surface height in full screen but the desktop height when windowed: a
// 640x480 window on a 1080-line desktop passes 1080.
gxGraphics::gxGraphics(gxRuntime* runtime, std::shared_ptr<PixelSurface> front,
                       std::shared_ptr<PixelSurface> back, bool)
    : runtime_(runtime),
      store_(std::make_unique<GraphicsStore>(settingsFor(*front), front->width())),
      verticalBlank_(runtime->desktop().refreshRate,
                     front != back ? front->height() : runtime->desktop().height) {
    // This is read before front and back are moved from; two moved-from pointers would both be
    // null and compare equal.
    const bool separate = front != back;
    frontCanvas_ = std::make_unique<gxCanvas>(store_.get(), std::move(front), 0);
    backCanvas_ = std::make_unique<gxCanvas>(store_.get(), std::move(back), 0);
    frontCanvas_->cls();
    backCanvas_->cls();

    // Only full screen owns the display's gamma; windowed modes keep their ramps to
    // themselves.
    gammaControl_ = separate && runtime->window().readGammaRamp(displayGamma_);
    // Without gamma control, gamma_ starts as the identity ramp, so getGamma and setGamma still
    // work on a private copy.
    gamma_ = gammaControl_ ? displayGamma_ : identityGammaRamp();
}

gxGraphics::~gxGraphics() {
    // freeScene returns at once for a null scene_; otherwise it destroys every mesh and then the
    // scene.
    freeScene(scene_);
    // The ramps saved by the constructor go back to the display.
    if (gammaControl_) runtime_->window().writeGammaRamp(displayGamma_);
    for (gxMovie* movie : movieSet_) delete movie;
    movieSet_.clear();
    store_.reset();
    backCanvas_.reset();
    frontCanvas_.reset();
}

bool gxGraphics::separateBuffers() const {
    // The buffers are separate exactly when the two canvases hold different surfaces.
    return frontCanvas_->getSurface() != backCanvas_->getSurface();
}

int gxGraphics::getWidth() const { return frontCanvas_->getWidth(); }
int gxGraphics::getHeight() const { return frontCanvas_->getHeight(); }
int gxGraphics::getDepth() const { return frontCanvas_->getDepth(); }

void gxGraphics::vwait() { verticalBlank_.wait(); }

void gxGraphics::flip(bool vwait) { runtime_->flip(vwait); }

int gxGraphics::getScanLine() const { return verticalBlank_.scanLine(); }

int gxGraphics::getTotalVidmem() const { return static_cast<int>(totalVideoMemory); }

int gxGraphics::getAvailVidmem() const {
    // The store's canvases and the front buffer are counted, and the back buffer only when it is a
    // separate surface, so a windowed mode's single surface counts once. Two 1920x1080 buffers
    // with a 7680-byte pitch use 16,588,800 bytes, leaving 50,520,064 of 67,108,864. The result is
    // clamped at 0.
    long long used = surfaceBytes(*frontCanvas_) + store_->surfaceBytes();
    if (separateBuffers()) used += surfaceBytes(*backCanvas_);
    return static_cast<int>(std::max(0LL, totalVideoMemory - used));
}

void gxGraphics::setGamma(int srcRed, int srcGreen, int srcBlue, float destRed, float destGreen,
                          float destBlue) {
    // Only gamma_ changes here; the display sees nothing until updateGamma.
    setGammaEntries(gamma_, srcRed, srcGreen, srcBlue, destRed, destGreen, destBlue);
}

// The display applies its ramps as they are: there is no calibration to ask for.
void gxGraphics::updateGamma(bool) {
    // Without gamma control, the ramps stay only in gamma_.
    if (gammaControl_) runtime_->window().writeGammaRamp(gamma_);
}

void gxGraphics::getGamma(int red, int green, int blue, float* destRed, float* destGreen,
                          float* destBlue) const {
    getGammaEntries(gamma_, red, green, blue, destRed, destGreen, destBlue);
}

void gxGraphics::backup() {
    // The back canvas is saved only when it is separate, so a shared surface is saved once;
    // restore runs the same steps in reverse order.
    store_->backup();
    if (separateBuffers()) backCanvas_->backup();
    frontCanvas_->backup();
}

void gxGraphics::restore() {
    frontCanvas_->restore();
    if (separateBuffers()) backCanvas_->restore();
    store_->restore();
}

gxCanvas* gxGraphics::createCanvas(int width, int height, int flags) {
    return store_->createCanvas(width, height, flags);
}

gxCanvas* gxGraphics::loadCanvas(const std::string& file, int flags) {
    return store_->loadCanvas(file, flags);
}

gxCanvas* gxGraphics::verifyCanvas(gxCanvas* canvas) const {
    // A null canvas never matches the front or back canvas and falls through to the store.
    if (canvas && (canvas == frontCanvas_.get() || canvas == backCanvas_.get())) return canvas;
    return store_->verifyCanvas(canvas);
}

void gxGraphics::freeCanvas(gxCanvas* canvas) { store_->freeCanvas(canvas); }

gxFont* gxGraphics::loadFont(const std::string& name, int height, int flags) {
    return store_->loadFont(name, height, flags);
}

gxFont* gxGraphics::verifyFont(gxFont* font) const { return store_->verifyFont(font); }

void gxGraphics::freeFont(gxFont* font) { store_->freeFont(font); }

void gxGraphics::copy(gxCanvas* dest, int dx, int dy, int dw, int dh, gxCanvas* src, int sx, int sy,
                      int sw, int sh) {
    store_->copy(dest, dx, dy, dw, dh, src, sx, sy, sw, sh);
}

gxMovie* gxGraphics::openMovie(const std::string& file) {
    // Only movies that opened are tracked, so closeMovie and the destructor see only these.
    gxMovie* movie = gxMovie::open(this, file);
    if (movie) movieSet_.insert(movie);
    return movie;
}

void gxGraphics::closeMovie(gxMovie* movie) {
    if (movieSet_.erase(movie)) delete movie;
}

gxGraphics* openGraphics(gxRuntime* runtime, int width, int height, int depth, int driver,
                         int flags) {
    // makeGraphics is the factory the runtime uses, so its result is cast back to gxGraphics.
    return static_cast<gxGraphics*>(
        runtime->openGraphics(width, height, depth, driver, flags, makeGraphics));
}

gxScene* gxGraphics::createScene() {
    // A second scene is refused while one exists, as is any scene when no device has set the hook.
    if (scene_ || !sceneDeviceHooks.createScene) return nullptr;
    scene_ = sceneDeviceHooks.createScene(this);
    return scene_;
}

void gxGraphics::freeScene(gxScene* freed) {
    // scene_ is cleared and every mesh destroyed before destroyScene runs on the scene itself.
    if (!freed || freed != scene_) return;
    for (gxMesh* mesh : meshSet_) sceneDeviceHooks.destroyMesh(mesh);
    meshSet_.clear();
    scene_ = nullptr;
    sceneDeviceHooks.destroyScene(freed);
}

gxMesh* gxGraphics::createMesh(int maxVerts, int maxTris, int) {
    // At least one vertex is needed, and zero triangles is allowed: createMesh(0, 10, 0) gives
    // null.
    if (!scene_ || !sceneDeviceHooks.createMesh || maxVerts <= 0 || maxTris < 0) return nullptr;
    gxMesh* mesh = sceneDeviceHooks.createMesh(scene_, maxVerts, maxTris);
    if (mesh) meshSet_.insert(mesh);
    return mesh;
}

void gxGraphics::freeMesh(gxMesh* mesh) {
    // Only meshes in the set are destroyed, so a second free does nothing.
    if (!meshSet_.erase(mesh)) return;
    sceneDeviceHooks.destroyMesh(mesh);
}

void gxGraphics::useDeviceFormats(const std::vector<SurfaceFormat>& textureFormats,
                                  int depthBufferDepth, const TextureCaps& caps) {
    SurfaceSettings& settings = store_->settings();
    // The device's formats are matched against the primary format to fill the store's texture
    // formats.
    chooseTextureFormats(textureFormats, settings.primaryFormat, settings.textureFormats);
    settings.depthBufferFormat = SurfaceFormat{depthBufferDepth, 0, 0, 0, 0, true};
    textureCaps_ = caps;
    // The settings keep a pointer to this object's own copy of the caps, which lives as long as
    // the store that reads it.
    settings.textureCaps = &textureCaps_;
}
