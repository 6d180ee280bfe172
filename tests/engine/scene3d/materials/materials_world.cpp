/*
 * Shared helpers for the material tests: they look up 3D commands by name, open a 3D mode whose
 * device draws nothing, run bodies without the debugger, read pixels and build filled pictures.
 * materialCommand fills a name-to-address map from the module's own registration on its first use.
 * openMode3D has to install its scene hooks before it calls Graphics3D, so the mode builds its
 * scene over the silent device. runsThrough reports only whether the body got to its end.
 */
#include "materials_world.h"

#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/graphics/scene_device_hooks.h"
#include "scene3d/device/device.h"
#include "scene3d/materials/materials.h"
#include "scene3d/world/ember3d.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A device whose every override does nothing and whose readCaps returns false, so scenes run
// without drawing.
class SilentDevice : public Device3D {
public:
    bool readCaps(DeviceCaps&) override { return false; }
    void beginScene() override {}
    void endScene() override {}
    void setRenderState(DeviceRenderState, uint32_t) override {}
    void setStageState(int, DeviceStageState, uint32_t) override {}
    void setTexture(int, PixelSurface*) override {}
    void setTransform(DeviceTransform, const DeviceMatrix&) override {}
    void setViewport(const DeviceViewport&) override {}
    void setMaterial(const DeviceMaterial&) override {}
    void setLight(int, const DeviceLight&) override {}
    void enableLight(int, bool) override {}
    void clear(unsigned, uint32_t, float) override {}
    void drawIndexed(const DeviceVertex*, int, int, const uint16_t*, int) override {}
};

// Sets the device's surface formats and depth, then builds the scene on the back canvas, handing
// the scene ownership of a new SilentDevice; the closing hook deletes the scene.
gxScene* openSilentScene(gxGraphics* graphics) {
    graphics->useDeviceFormats({surface_formats::x8r8g8b8, surface_formats::a8r8g8b8}, 24,
                               TextureCaps{});
    return new gxScene(graphics, graphics->getBackCanvas(), std::make_unique<SilentDevice>());
}

// Maps each bare command name to the address the module registered for it.
std::map<std::string, const void*> registered;

// Skips one leading character from "%#$", then cuts the name at the next one, so a signature such
// as "%TextureWidth%texture" is stored as "TextureWidth".
void remember(const char* signature, const void* address) {
    const char* name = signature + (std::strchr("%#$", signature[0]) ? 1 : 0);
    registered[std::string(name, std::strcspn(name, "%#$"))] = address;
}

} // namespace

const void* materialCommand(const std::string& name) {
    // Registration runs only while the map is empty, so the first lookup fills it for every lookup
    // after.
    if (registered.empty()) {
        ember3d_register(remember);
    }
    const auto found = registered.find(name);
    // An unknown name aborts with its name, so a misspelt command stops the test binary instead of
    // calling through a missing address.
    if (found == registered.end()) {
        std::fprintf(stderr, "no 3D command %s\n", name.c_str());
        std::abort();
    }
    return found->second;
}

// The 3D module hands its own device down as it starts; this replaces it for the rest of
// the run with one that draws nothing.
void openMode3D() {
    // The first hook opens the silent scene, the second deletes it; they must be in place before
    // Graphics3D starts the mode.
    sceneDeviceHooks =
        SceneDeviceHooks{openSilentScene, [](gxScene* scene) { delete scene; }, nullptr, nullptr};
    call("Graphics3D", 64, 48, 0, 2);
}

// The false argument runs the program without the debugger; ended is set only if body returns, so
// a run stopped inside it gives false.
bool runsThrough(const std::function<void()>& body) {
    bool ended = false;
    runAsProgram(
        [&] {
            body();
            ended = true;
        },
        false);
    return ended;
}

// The canvas is locked around the read, and the mask drops the alpha byte, so 0xFF00FF00 reads as
// 0x00FF00.
uint32_t rgbAt(gxCanvas* canvas, int x, int y) {
    canvas->lock();
    const uint32_t argb = canvas->getPixelFast(x, y);
    canvas->unlock();
    return argb & 0xFFFFFF;
}

// All width times height pixels get the same colour; a 4x4 picture has 16.
TestImage filled(int width, int height, uint32_t argb) {
    return TestImage{width, height, std::vector<uint32_t>(width * height, argb)};
}
