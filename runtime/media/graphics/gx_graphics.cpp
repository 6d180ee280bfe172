#include "gx_graphics.h"

#include "core/gx_runtime.h"
#include "gamma.h"
#include "media/canvas.h"
#include "scene_device_hooks.h"
#include "texture_formats.h"
#include "platform/surface/surface.h"

#include <algorithm>

namespace {

// Made-up figures of a display card: nothing here lives in video memory.
constexpr long long totalVideoMemory = 64LL * 1024 * 1024;

long long surfaceBytes(const gxCanvas& canvas) {
    const Surface& surface = *canvas.getSurface();
    return static_cast<long long>(surface.pitch()) * surface.height();
}

SurfaceSettings settingsFor(const Surface& front) {
    SurfaceSettings settings;
    settings.primaryFormat = front.format();
    return settings;
}

} // namespace

SceneDeviceHooks sceneDeviceHooks;

gxGraphics::gxGraphics(gxRuntime* runtime, std::shared_ptr<Surface> front,
                       std::shared_ptr<Surface> back, bool)
    : runtime(runtime),
      store(std::make_unique<GraphicsStore>(settingsFor(*front), front->width())),
      verticalBlank(runtime->desktop().refreshRate,
                    front != back ? front->height() : runtime->desktop().height) {
    const bool separate = front != back;
    frontCanvas = std::make_unique<gxCanvas>(store.get(), std::move(front), 0);
    backCanvas = std::make_unique<gxCanvas>(store.get(), std::move(back), 0);
    frontCanvas->cls();
    backCanvas->cls();

    // Only full screen owns the display's gamma; windowed modes keep their ramps to
    // themselves.
    gammaControl = separate && runtime->window().readGammaRamp(displayGamma);
    gamma = gammaControl ? displayGamma : identityGammaRamp();
}

gxGraphics::~gxGraphics() {
    freeScene(scene);
    if (gammaControl) runtime->window().writeGammaRamp(displayGamma);
    store.reset();
    backCanvas.reset();
    frontCanvas.reset();
}

bool gxGraphics::separateBuffers() const {
    return frontCanvas->getSurface() != backCanvas->getSurface();
}

int gxGraphics::getWidth() const { return frontCanvas->getWidth(); }
int gxGraphics::getHeight() const { return frontCanvas->getHeight(); }
int gxGraphics::getDepth() const { return frontCanvas->getDepth(); }

void gxGraphics::vwait() { verticalBlank.wait(); }

void gxGraphics::flip(bool vwait) { runtime->flip(vwait); }

int gxGraphics::getScanLine() const { return verticalBlank.scanLine(); }

int gxGraphics::getTotalVidmem() const { return static_cast<int>(totalVideoMemory); }

int gxGraphics::getAvailVidmem() const {
    long long used = surfaceBytes(*frontCanvas) + store->surfaceBytes();
    if (separateBuffers()) used += surfaceBytes(*backCanvas);
    return static_cast<int>(std::max(0LL, totalVideoMemory - used));
}

void gxGraphics::setGamma(int srcRed, int srcGreen, int srcBlue, float destRed, float destGreen,
                          float destBlue) {
    setGammaEntries(gamma, srcRed, srcGreen, srcBlue, destRed, destGreen, destBlue);
}

// The display applies its ramps as they are: there is no calibration to ask for.
void gxGraphics::updateGamma(bool) {
    if (gammaControl) runtime->window().writeGammaRamp(gamma);
}

void gxGraphics::getGamma(int red, int green, int blue, float* destRed, float* destGreen,
                          float* destBlue) const {
    getGammaEntries(gamma, red, green, blue, destRed, destGreen, destBlue);
}

void gxGraphics::backup() {
    store->backup();
    if (separateBuffers()) backCanvas->backup();
    frontCanvas->backup();
}

void gxGraphics::restore() {
    frontCanvas->restore();
    if (separateBuffers()) backCanvas->restore();
    store->restore();
}

gxCanvas* gxGraphics::createCanvas(int width, int height, int flags) {
    return store->createCanvas(width, height, flags);
}

gxCanvas* gxGraphics::loadCanvas(const std::string& file, int flags) {
    return store->loadCanvas(file, flags);
}

gxCanvas* gxGraphics::verifyCanvas(gxCanvas* canvas) const {
    if (canvas && (canvas == frontCanvas.get() || canvas == backCanvas.get())) return canvas;
    return store->verifyCanvas(canvas);
}

void gxGraphics::freeCanvas(gxCanvas* canvas) { store->freeCanvas(canvas); }

gxFont* gxGraphics::loadFont(const std::string& name, int height, int flags) {
    return store->loadFont(name, height, flags);
}

gxFont* gxGraphics::verifyFont(gxFont* font) const { return store->verifyFont(font); }

void gxGraphics::freeFont(gxFont* font) { store->freeFont(font); }

void gxGraphics::copy(gxCanvas* dest, int dx, int dy, int dw, int dh, gxCanvas* src, int sx,
                      int sy, int sw, int sh) {
    store->copy(dest, dx, dy, dw, dh, src, sx, sy, sw, sh);
}

gxScene* gxGraphics::createScene() {
    if (scene || !sceneDeviceHooks.createScene) return nullptr;
    scene = sceneDeviceHooks.createScene(this);
    return scene;
}

void gxGraphics::freeScene(gxScene* freed) {
    if (!freed || freed != scene) return;
    for (gxMesh* mesh : meshSet) sceneDeviceHooks.destroyMesh(mesh);
    meshSet.clear();
    scene = nullptr;
    sceneDeviceHooks.destroyScene(freed);
}

gxMesh* gxGraphics::createMesh(int maxVerts, int maxTris, int) {
    if (!scene || maxVerts <= 0 || maxTris < 0) return nullptr;
    gxMesh* mesh = sceneDeviceHooks.createMesh(scene, maxVerts, maxTris);
    if (mesh) meshSet.insert(mesh);
    return mesh;
}

void gxGraphics::freeMesh(gxMesh* mesh) {
    if (!meshSet.erase(mesh)) return;
    sceneDeviceHooks.destroyMesh(mesh);
}

void gxGraphics::useDeviceFormats(const std::vector<SurfaceFormat>& textureFormats,
                                  int depthBufferDepth, const TextureCaps& caps) {
    SurfaceSettings& settings = store->settings();
    chooseTextureFormats(textureFormats, settings.primaryFormat, settings.textureFormats);
    settings.depthBufferFormat = SurfaceFormat{depthBufferDepth, 0, 0, 0, 0, true};
    textureCaps = caps;
    settings.textureCaps = &textureCaps;
}
