#include "scene3d/device/gx_scene.h"
#include "scene3d/render/render_commands.h"
#include "scene3d/render/world_renderer.h"
#include "scene3d/world/command_frame.h"

namespace {

// One for the module: its lists keep their storage from frame to frame.
WorldRenderer worldRenderer;

} // namespace

void RenderWorld(float tween) {
    check3DMode();
    const int before = currentScene->getTrianglesDrawn();
    worldRenderer.render(currentScene, tween);
    renderedTriangleCount = currentScene->getTrianglesDrawn() - before;
}
