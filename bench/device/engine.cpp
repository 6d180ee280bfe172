// A lit, textured sphere of 10,000 triangles drawn at 800 x 600 through the engine's scene
// layer and its GL device, frame after frame: begin, clear, camera, the batch, end (which
// leaves the frame in the back canvas's memory). No command draws a mesh yet (the 3D
// module is still to come), so this side drives gxScene, gxMesh and gxLight itself.
#include "bench_hosted.h"
#include "scene.h"

#include "media/canvas/canvas.h"
#include "media/canvas/canvas_flags.h"
#include "platform/gl3d/gl_device.h"
#include "scene3d/device/device.h"
#include "scene3d/device/gl_device_adapter.h"

#include <cmath>
#include <memory>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "engine: %s\n", what);
    std::exit(1);
}

std::unique_ptr<gxCanvas> makeTexture() {
    // Texture, managed and mipmapped caps on the surface, matched by the texture and mipmapped
    // flags on the canvas.
    const unsigned caps = surfaceTexture | surfaceManaged | surfaceMipmapped;
    auto surface =
        PixelSurface::create({benchTextureSize, benchTextureSize, surface_formats::x8r8g8b8, caps});
    if (!surface) fail("no texture surface");
    auto texture = std::make_unique<gxCanvas>(nullptr, std::move(surface),
                                              canvasTexture | canvasColor | canvasMipmapped);
    // setPixelFast is called only between lock and unlock.
    texture->lock();
    for (int y = 0; y < benchTextureSize; ++y)
        for (int x = 0; x < benchTextureSize; ++x) texture->setPixelFast(x, y, benchTexel(x, y));
    texture->unlock();
    return texture;
}

// The fourth row carries translation, as in camera below; angle 0 gives the identity.
DeviceMatrix turnedAboutY(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
}

} // namespace

int main(int argc, char** argv) {
    benchStart(argc, argv);
    gxCanvas target(
        nullptr, PixelSurface::create({benchWidth, benchHeight, surface_formats::x8r8g8b8, 0}), 0);
    // 24 is the figure the peer gives OSMesa as its depth bits; with no device the run stops.
    std::unique_ptr<GlDevice> gl = GlDevice::create(*target.getSurface(), 24);
    if (!gl) fail("no GL device");
    gxScene scene(nullptr, &target, std::make_unique<GlDeviceAdapter>(std::move(gl)));

    gxMesh mesh(scene.getDevice(), benchVertices, benchTriangles);
    // The mesh's locked vertex memory is filled as BenchVertex, which scene.h lays out as the
    // engine's 44-byte vertex.
    benchSphere(reinterpret_cast<BenchVertex*>(mesh.lock(true)), mesh.getIndices());
    mesh.unlock();
    auto texture = makeTexture();

    gxLight* light = scene.createLight(1);
    const float direction[3] = {0.5f, -0.5f, 0.7071f};
    light->setDirection(direction);
    scene.setAmbient(0.2f, 0.2f, 0.2f);
    // Value-initialised, so every field not set below starts at zero; a white base colour, and
    // layer 0 multiplies in the checked texture.
    RenderState state{};
    state.red = state.green = state.blue = state.alpha = 1;
    state.layers[0] = {texture.get(), nullptr, layerMultiply, 0};

    const float nearZ = 0.1f, farZ = 100;
    // 2 * 0.1 * tan(30 degrees) = 0.1155, the near plane's height for a 60-degree field of view;
    // its width is 0.1155 * 800 / 600 = 0.154.
    const float viewHeight = 2 * nearZ * std::tan(3.14159265f / 6);
    // Identity but for 3 in the translation row, the 3-unit distance that scene.h gives.
    const DeviceMatrix camera = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 3, 1}}};

    const int frames = benchCount(200);
    const double start = benchNow();
    for (int frame = 0; frame < frames; ++frame) {
        // Every frame repeats the whole sequence between begin and end, viewport, projection and
        // render state included.
        scene.begin({light});
        scene.setViewport(0, 0, benchWidth, benchHeight);
        scene.clear(0.1f, 0.1f, 0.2f, 1, 1, true, true);
        scene.setPerspProj(nearZ, farZ, viewHeight * benchWidth / benchHeight, viewHeight);
        scene.setViewMatrix(&camera);
        // Only the world matrix changes from frame to frame, by 0.02 radians.
        const DeviceMatrix world = turnedAboutY(benchTurn(frame));
        scene.setWorldMatrix(&world);
        scene.setRenderState(state);
        scene.render(&mesh, 0, benchVertices, 0, benchTriangles);
        scene.end();
    }
    // The row's name matches the peer's, as bench_hosted.h asks.
    benchRow("Lit textured sphere 10000 tris 800x600", frames, benchNow() - start);
    benchEnd();
    return 0;
}
