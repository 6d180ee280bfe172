#pragma once

#include "scene3d/device/device3d.h"
#include "scene3d/device/render_state.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class gxCanvas;
class gxGraphics;
class gxLight;
class gxMesh;

// The one object through which the 3D engine talks to the device, made when a 3D mode
// opens. It keeps a copy of every render and texture-stage state it set and calls the
// device only when a value changes; nothing else changes device state. It turns each
// batch's RenderState into device states, holds the frame state (lights, ambient light,
// fog, viewport, matrices and the global switches), and draws the texture layers that
// the device cannot combine in one pass as extra passes.
//
// A frame: begin, then per camera the viewport, clear, projection and fog, per pass the
// view matrix, flipped flag and Z mode, per batch the world matrix, render state and
// render; then end.
class gxScene {
public:
    // What a device stage was last bound to.
    struct StageRecord {
        gxCanvas* canvas = nullptr;
        int blend = layerUnused;
        int coords = 0;
        DeviceMatrix matrix{};
        bool hasMatrix = false;
    };

    gxScene(gxGraphics* graphics, gxCanvas* target, std::unique_ptr<Device3D> device);
    ~gxScene();
    gxScene(const gxScene&) = delete;
    gxScene& operator=(const gxScene&) = delete;

    // The shadowed device calls.
    void setRS(DeviceRenderState state, uint32_t value);
    void setTSS(int stage, DeviceStageState state, uint32_t value);
    void setTextureStage(int stage, const StageRecord& record, bool setOps);
    void setRenderState(const RenderState& state);

    void setViewport(int x, int y, int width, int height);
    // width and height of the view at the near plane.
    void setPerspProj(float nearZ, float farZ, float width, float height);
    void setOrthoProj(float nearZ, float farZ, float width, float height);
    // Null is the identity.
    void setViewMatrix(const DeviceMatrix* matrix);
    void setWorldMatrix(const DeviceMatrix* matrix);
    // Colour channels 0 to 1; values outside are held to the nearest end.
    void setFogColor(float red, float green, float blue);
    void setFogRange(float start, float end);
    void setFogMode(int mode); // 0 none, 1 linear
    void setZMode(int mode);   // 0 test and write, 1 neither, 2 test only
    void setFlippedTris(bool flipped);
    void setAmbient(float red, float green, float blue);
    void setAmbient2(float red, float green, float blue);

    // The global switches of the settings commands.
    void setWBuffer(bool enable);
    void setDither(bool enable);
    void setAntiAlias(bool enable);
    void setWireframe(bool enable);
    void setHWMultiTex(bool enable);

    // The first eight lights are used.
    void begin(const std::vector<gxLight*>& lights);
    void clear(float red, float green, float blue, float alpha, float z, bool clearColour,
               bool clearZ);
    void render(gxMesh* mesh, int firstVert, int vertCount, int firstTri, int triCount);
    void end();

    // The texture stages in use, kept for the process: the device's maximum when a scene
    // is made, 1 before any.
    static int hwTexUnits();
    int getCapsLevel() const { return capsLevel_; }
    int getTrianglesDrawn() const { return trianglesDrawn_; }

    // Type 1 directional, 2 point, 3 spot.
    gxLight* createLight(int type);
    // A light that is not this scene's is left alone.
    void freeLight(gxLight* light);

    Device3D* getDevice() const { return device_.get(); }
    gxGraphics* getGraphics() const { return graphics_; }

private:
    void readCaps();
    void setupStages();
    void applyBlend(int blend);
    void applyFx(int changed);
    void applyAlphaRef(int fx, float alpha);
    void applyLayers(const RenderState& state);
    void updateLights();
    void applyAmbient();
    void applyCullMode();
    void applyZMode();
    void disableStage(int stage);
    void setProjection(const DeviceMatrix& matrix, float nearZ, float farZ, float width,
                       float height, bool ortho);

    gxGraphics* graphics_;
    gxCanvas* target_;
    std::unique_ptr<Device3D> device_;

    uint32_t renderStates_[renderStateCount];
    uint32_t stageStates_[deviceStageCount][stageStateCount];

    bool wbufferSupported_ = false;
    bool wbuffer_ = false;
    bool dither_ = true;
    bool antialias_ = false;
    bool wireframe_ = false;
    bool flipped_ = false;
    uint32_t ambient_ = 0x7F7F7F;
    uint32_t ambient2_ = 0;
    int capsLevel_ = 100;
    int fogMode_ = 0;
    int zMode_ = 0;
    float fogStart_ = 1;
    float fogEnd_ = 1000;
    // None yet: the first setViewport always reaches the device.
    DeviceViewport viewport_{0, 0, -1, -1, 0, 1};

    struct Projection {
        bool set = false;
        bool ortho = false;
        float nearZ = 0, farZ = 0, width = 0, height = 0;
    } projection_;
    DeviceMatrix viewMatrix_{};
    DeviceMatrix cameraMatrix_{};

    DeviceMaterial material_{};
    float currentShininess_ = 0;
    int currentBlend_ = 0;
    int currentFx_ = 0;
    StageRecord stages_[deviceStageCount];
    int activeLayers_ = 0;
    int trianglesDrawn_ = 0;

    std::set<gxLight*> lightSet_;
    std::vector<gxLight*> lightList_;
};
