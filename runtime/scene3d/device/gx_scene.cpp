/*
 * Keeps the scene's side of the device. Every render and texture-stage state goes through setRS
 * and setTSS, which compare against a shadow table and call the device only on a change. The
 * constructor fills the shadows with a sentinel, reads the capabilities, sets up the stages and
 * then pushes every default through the same paths. Each frame, begin binds up to deviceLightCount
 * lights into slots, and end marks the viewport on the target canvas. Lights are owned through
 * lightSet_. lightList_ holds this frame's slot order, where a freed light becomes null. The stage
 * count is kept in file-level variables shared by every scene.
 */
#include "scene3d/device/gx_scene.h"

#include "media/canvas/canvas.h"
#include "scene3d/device/gx_light.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// The device's texture stages and the stages in use, for the whole process.
int maxTextureStages = 1;
// Set by setupStages and setHWMultiTex and read through hwTexUnits, which applyLayers and render
// use to split hardware stages from extra passes.
int stagesInUse = 1;

// Every shadow entry starts at this value, so the first setRS or setTSS of a state reaches the
// device unless it asks for this exact value.
constexpr uint32_t unknownState = 0x55555555;
constexpr uint32_t white = 0xFFFFFF;

const DeviceMatrix identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Fog start and end states carry the float's raw bit pattern as their 32-bit value. memcpy copies
// the bits without breaking aliasing rules.
uint32_t floatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A channel outside 0 to 1 is held at the nearest end, so that it cannot spill into
// the next channel's byte.
uint32_t channel(float value) {
    // The negated test also sends NaN to 0. Inside the range the value is truncated, so 0.5 gives
    // 127.
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return static_cast<uint32_t>(value * 255);
}

// Packs as 0x00RRGGBB. For example, (1, 0.5, 0) gives 0xFF7F00.
uint32_t packRgb(float red, float green, float blue) {
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

} // namespace

gxScene::gxScene(gxGraphics* graphics, gxCanvas* target, std::unique_ptr<Device3D> device)
    : graphics_(graphics), target_(target), device_(std::move(device)) {
    std::fill(std::begin(renderStates_), std::end(renderStates_), unknownState);
    for (auto& stage : stageStates_) std::fill(std::begin(stage), std::end(stage), unknownState);

    // Each of these reaches the device because the shadow still holds the sentinel.
    setRS(stateNormalizeNormals, 1);
    setRS(stateColorVertex, 0);
    setRS(stateDiffuseSource, sourceColor1);
    setRS(stateAmbientSource, sourceColor1);
    setRS(stateEmissiveSource, sourceMaterial);
    setRS(stateSpecularSource, sourceMaterial);
    setRS(stateAlphaTestEnable, 0);
    setRS(stateAlphaFunc, compareGreater);
    setRS(stateAlphaRef, 128);
    setRS(stateSrcBlend, blendSrcAlpha);
    setRS(stateDestBlend, blendInvSrcAlpha);

    // This must run before setupStages, because setupStages only configures the first
    // maxTextureStages stages.
    readCaps();
    setupStages();

    // Leaves light 0 switched off. begin then sets every slot each frame.
    this->device_->enableLight(0, true);
    this->device_->enableLight(0, false);

    // W-buffering starts on wherever it is supported. applyZMode below reads this.
    wbuffer_ = wbufferSupported_;
    setRS(stateDitherEnable, 1);
    setRS(stateAntialias, antialiasNone);
    setRS(stateFillMode, fillSolid);
    // currentFx_ is still 0 here, so this sends counter-clockwise culling and the default 0x7F7F7F
    // ambient light.
    applyCullMode();
    applyAmbient();
    setRS(stateFogColor, 0);
    // These use the 1 and 1000 defaults of fogStart_ and fogEnd_. setFogRange skips a call that
    // repeats them.
    setRS(stateFogStart, floatBits(fogStart_));
    setRS(stateFogEnd, floatBits(fogEnd_));
    setFogMode(0);
    applyZMode();
    // projection_.set is false, so this first call always builds and sends the matrix.
    setPerspProj(1, 1000, 1, 1);
    // viewport_ starts with width -1, so this always reaches the device.
    setViewport(0, 0, target->getWidth(), target->getHeight());
    setViewMatrix(nullptr);
    setWorldMatrix(nullptr);

    // Every material state goes to the device once, from the default material.
    currentBlend_ = currentFx_ = -1;
    // The default shininess is 0, so this 1 differs and the specular state and power are sent.
    // currentFx_ of -1 XOR the default fx of 0 marks every fx bit as changed, so applyFx sets all
    // of them.
    currentShininess_ = 1;
    RenderState defaults{};
    defaults.red = defaults.green = defaults.blue = defaults.alpha = 1;
    setRenderState(defaults);
}

gxScene::~gxScene() {
    // The scene owns every light made by createLight that has not been freed.
    for (gxLight* light : lightSet_) delete light;
}

void gxScene::readCaps() {
    DeviceCaps caps;
    // On failure only the stage count falls back to 1. W-buffer support stays false, capsLevel_
    // stays 100 and both fog modes keep the sentinel.
    if (!device_->readCaps(caps)) {
        maxTextureStages = 1;
        return;
    }
    // Keeps the count between 1 and the size of the shadow tables.
    maxTextureStages = std::clamp(caps.maxSimultaneousTextures, 1, deviceStageCount);
    // W-buffering is used only on a 16-bit depth buffer.
    wbufferSupported_ = caps.wBuffer && caps.depthBits == 16;
    // Table fog is used when the device does both table fog and W-based fog. Otherwise vertex fog
    // is used, and only one of the two modes is linear.
    if (caps.tableFog && caps.wFog) {
        setRS(stateFogVertexMode, fogNone);
        setRS(stateFogTableMode, fogLinear);
    } else {
        setRS(stateFogTableMode, fogNone);
        setRS(stateFogVertexMode, fogLinear);
    }
    // 110 marks cube-map support. Otherwise the level stays at 100.
    capsLevel_ = caps.cubeMaps ? 110 : 100;
}

void gxScene::setupStages() {
    for (int stage = 0; stage < maxTextureStages; ++stage) {
        setTSS(stage, stageColorArg1, argTexture);
        setTSS(stage, stageColorArg2, argCurrent);
        setTSS(stage, stageAlphaArg1, argTexture);
        setTSS(stage, stageAlphaArg2, argCurrent);
        setTSS(stage, stageMinFilter, filterLinear);
        setTSS(stage, stageMagFilter, filterLinear);
        setTSS(stage, stageMipFilter, filterLinear);
    }
    // Every shadowed stage is disabled, even those past the device's count, so that each stage's
    // ops and texture start off.
    for (int stage = 0; stage < deviceStageCount; ++stage) disableStage(stage);
    stagesInUse = maxTextureStages;
    activeLayers_ = 0;
}

void gxScene::disableStage(int stage) {
    // Clearing the record makes the next applyLayers see any binding on this stage as changed.
    stages_[stage] = StageRecord{};
    setTSS(stage, stageColorOp, opDisable);
    setTSS(stage, stageAlphaOp, opDisable);
    device_->setTexture(stage, nullptr);
}

// The value is static, so it reflects the last scene set up or the last setHWMultiTex call.
int gxScene::hwTexUnits() { return stagesInUse; }

void gxScene::setRS(DeviceRenderState state, uint32_t value) {
    // The shadow stays correct only if device render states are changed through here.
    if (renderStates_[state] == value) return;
    renderStates_[state] = value;
    device_->setRenderState(state, value);
}

void gxScene::setTSS(int stage, DeviceStageState state, uint32_t value) {
    if (stageStates_[stage][state] == value) return;
    stageStates_[stage][state] = value;
    device_->setStageState(stage, state, value);
}

void gxScene::setViewport(int x, int y, int width, int height) {
    // Repeats are skipped. The sentinel width of -1 makes the first call go through.
    if (viewport_.x == x && viewport_.y == y && viewport_.width == width &&
        viewport_.height == height)
        return;
    // The depth range is always 0 to 1.
    viewport_ = {x, y, width, height, 0, 1};
    device_->setViewport(viewport_);
}

void gxScene::setProjection(const DeviceMatrix& matrix, float nearZ, float farZ, float width,
                            float height, bool ortho) {
    // Records the parameters so that setPerspProj and setOrthoProj can skip an identical request
    // of the same kind.
    projection_ = {true, ortho, nearZ, farZ, width, height};
    device_->setTransform(transformProjection, matrix);
}

void gxScene::setPerspProj(float nearZ, float farZ, float width, float height) {
    const Projection& p = projection_;
    if (p.set && !p.ortho && p.nearZ == nearZ && p.farZ == farZ && p.width == width &&
        p.height == height)
        return;
    DeviceMatrix m{};
    // Row-vector form: m[2][3] copies z into w, and depth maps near to 0 and far to 1. With near 1
    // and far 1000, m22 = 1000/999 and m32 = -1000/999, so z = 1 gives 0 and z = 1000 gives
    // (1000000 - 1000) / 999 / 1000 = 1.
    m.m[0][0] = 2 * nearZ / width;
    m.m[1][1] = 2 * nearZ / height;
    m.m[2][2] = farZ / (farZ - nearZ);
    m.m[2][3] = 1;
    m.m[3][2] = -nearZ * farZ / (farZ - nearZ);
    setProjection(m, nearZ, farZ, width, height, false);
}

void gxScene::setOrthoProj(float nearZ, float farZ, float width, float height) {
    const Projection& p = projection_;
    if (p.set && p.ortho && p.nearZ == nearZ && p.farZ == farZ && p.width == width &&
        p.height == height)
        return;
    DeviceMatrix m{};
    // Depth maps linearly from near to far onto 0 to 1. z = near gives 0 and z = far gives 1. w
    // stays 1.
    m.m[0][0] = 2 / width;
    m.m[1][1] = 2 / height;
    m.m[2][2] = 1 / (farZ - nearZ);
    m.m[3][2] = -nearZ / (farZ - nearZ);
    m.m[3][3] = 1;
    setProjection(m, nearZ, farZ, width, height, true);
}

void gxScene::setViewMatrix(const DeviceMatrix* matrix) {
    viewMatrix_ = matrix ? *matrix : identity;
    // Cube-map stages turn camera-space coordinates back to world orientation with it.
    cameraMatrix_ = identity;
    // This is the transpose of the view's 3x3 part, with no translation. For a view built from
    // rotation and translation, it undoes the rotation.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            cameraMatrix_.m[row][column] = viewMatrix_.m[column][row];
    device_->setTransform(transformView, viewMatrix_);
}

void gxScene::setWorldMatrix(const DeviceMatrix* matrix) {
    // The world matrix is not shadowed and is sent on every call.
    device_->setTransform(transformWorld, matrix ? *matrix : identity);
}

void gxScene::setFogColor(float red, float green, float blue) {
    setRS(stateFogColor, packRgb(red, green, blue));
}

void gxScene::setFogRange(float start, float end) {
    // A repeat of the current range makes no device call.
    if (start == fogStart_ && end == fogEnd_) return;
    fogStart_ = start;
    fogEnd_ = end;
    setRS(stateFogStart, floatBits(start));
    setRS(stateFogEnd, floatBits(end));
}

void gxScene::setFogMode(int mode) {
    fogMode_ = mode;
    // Fog stays off while the current batch's fx has fxNoFog. applyFx re-applies the same rule
    // when that bit changes.
    setRS(stateFogEnable, fogMode_ == 1 && !(currentFx_ & fxNoFog));
}

void gxScene::setZMode(int mode) {
    zMode_ = mode;
    applyZMode();
}

void gxScene::setWBuffer(bool enable) {
    // The request is ignored without W-buffer support, and wbuffer_ stays false.
    if (!wbufferSupported_ || enable == wbuffer_) return;
    wbuffer_ = enable;
    applyZMode();
}

void gxScene::applyZMode() {
    // Mode 1 turns the test off. Only mode 0 writes depth, so any other mode, such as 2, tests
    // without writing.
    const uint32_t test = wbuffer_ ? zbufferUseW : zbufferOn;
    setRS(stateZEnable, zMode_ == 1 ? zbufferOff : test);
    setRS(stateZWriteEnable, zMode_ == 0 ? 1 : 0);
}

void gxScene::setFlippedTris(bool isFlipped) {
    flipped_ = isFlipped;
    applyCullMode();
}

void gxScene::applyCullMode() {
    // fxNoCulling takes precedence over the flipped flag. Flipping only swaps which winding is
    // culled.
    setRS(stateCullMode, (currentFx_ & fxNoCulling) ? cullNone
                         : flipped_                 ? cullClockwise
                                                    : cullCounterClockwise);
}

void gxScene::setAmbient(float red, float green, float blue) {
    ambient_ = packRgb(red, green, blue);
    applyAmbient();
}

void gxScene::setAmbient2(float red, float green, float blue) {
    ambient2_ = packRgb(red, green, blue);
    applyAmbient();
}

void gxScene::applyAmbient() {
    // Full-bright takes precedence: white wins even when the second-ambient bit is also set.
    setRS(stateAmbient, (currentFx_ & fxFullBright)      ? white
                        : (currentFx_ & fxSecondAmbient) ? ambient2_
                                                         : ambient_);
}

void gxScene::setDither(bool enable) {
    // dither_ starts true, matching the 1 sent in the constructor.
    if (enable == dither_) return;
    dither_ = enable;
    setRS(stateDitherEnable, enable ? 1 : 0);
}

void gxScene::setAntiAlias(bool enable) {
    if (enable == antialias_) return;
    antialias_ = enable;
    setRS(stateAntialias, enable ? antialiasSortIndependent : antialiasNone);
}

void gxScene::setWireframe(bool enable) {
    if (enable == wireframe_) return;
    wireframe_ = enable;
    setRS(stateFillMode, enable ? fillWireframe : fillSolid);
}

void gxScene::setHWMultiTex(bool enable) {
    // Every stage is disabled and its record cleared, so the next applyLayers binds its layers
    // again within the new count. The count is shared by all scenes.
    for (int stage = 0; stage < deviceStageCount; ++stage) disableStage(stage);
    activeLayers_ = 0;
    stagesInUse = enable ? maxTextureStages : 1;
}

// Device lights follow the fx: all off when full-bright, only the non-directional ones
// with the second ambient light.
void gxScene::updateLights() {
    // The list index is the device light slot. A freed light leaves a null entry, and that slot
    // stays off.
    for (size_t index = 0; index < lightList_.size(); ++index) {
        const gxLight* light = lightList_[index];
        bool on = light && !(currentFx_ & fxFullBright);
        // With the second ambient light, directional lights are switched off and point and spot
        // lights keep their state.
        if (currentFx_ & fxSecondAmbient) on = on && light->record().type != lightDirectional;
        device_->enableLight(static_cast<int>(index), on);
    }
}

void gxScene::begin(const std::vector<gxLight*>& lights) {
    device_->beginScene();
    // Clears the stage records so that the frame's first batch binds its textures again.
    for (int stage = 0; stage < stagesInUse; ++stage) disableStage(stage);
    lightList_.clear();
    // Only the first deviceLightCount lights are sent, and the rest of the list is ignored. Slots
    // without a light are switched off. Every light passed in must be non-null, since its record
    // is read.
    for (int index = 0; index < deviceLightCount; ++index) {
        if (static_cast<size_t>(index) < lights.size()) {
            lightList_.push_back(lights[index]);
            device_->setLight(index, lights[index]->record());
        } else {
            device_->enableLight(index, false);
        }
    }
    updateLights();
}

void gxScene::clear(float red, float green, float blue, float alpha, float z, bool clearColour,
                    bool clearZ) {
    // With nothing to clear, no device call is made.
    if (!clearColour && !clearZ) return;
    // Alpha goes in the top byte. For example, (0, 0, 0, 1) gives 0xFF000000.
    const uint32_t argb = channel(alpha) << 24 | packRgb(red, green, blue);
    unsigned flags = 0;
    if (clearColour) flags |= clearTarget;
    if (clearZ) flags |= clearZBuffer;
    device_->clear(flags, argb, z);
}

void gxScene::end() {
    device_->endScene();
    // 2D collision masks and the front buffer's copy see the 3D drawing. A camera's
    // viewport is stored as the program gave it: its far edges may lie past the integers,
    // and the canvas cuts the rectangle to itself anyway.
    const auto farEdge = [](int start, int size) {
        // The sum is done in 64 bits and then clamped. For example, a start of INT_MAX - 10 with
        // size 100 gives INT_MAX.
        return static_cast<int>(std::clamp<int64_t>(int64_t(start) + size, INT_MIN, INT_MAX));
    };
    // Passes the viewport as its two corners, start and far edge, on each axis.
    target_->damage({viewport_.x, viewport_.y, farEdge(viewport_.x, viewport_.width),
                     farEdge(viewport_.y, viewport_.height)});
}

gxLight* gxScene::createLight(int type) {
    // The light belongs to this scene until freeLight or the destructor deletes it.
    gxLight* light = new gxLight(this, type);
    lightSet_.insert(light);
    return light;
}

void gxScene::freeLight(gxLight* light) {
    // A pointer not in the set, or already freed, erases nothing, so it is never deleted twice.
    if (!lightSet_.erase(light)) return;
    // The device keeps its copy of the record; the slot stays, dark, until the next frame.
    std::replace(lightList_.begin(), lightList_.end(), light, static_cast<gxLight*>(nullptr));
    delete light;
}
