#pragma once

#include "platform/gl3d/device_types.h"
#include "platform/surface/surface.h"

#include <memory>
#include <vector>

struct osmesa_context;
class GlTexture;
class GlTextures;

// The 3D device: OpenGL through an off-screen Mesa context that draws into the memory of
// a target surface, in the target's own format (32-bit BGRA or 16-bit R5G6B5; no other
// target is accepted). The GL image and the surface are kept as one: a scene starts from
// what 2D drawing left in the surface and leaves its drawing there when it ends.
//
// States take effect as they would on the device the scene layer was written for:
// depth test "less or equal", clockwise front faces, flat shading from a triangle's
// first vertex, clears limited to the viewport whatever the depth-write state, lights
// given in world space, specular light added after texturing. Spot lights fade between
// their cones only approximately.
//
// One context is current on the calling thread from creation to destruction; make one
// device at a time.
class GlDevice {
public:
    // Null when the target's format cannot be drawn or no context can be made. depthBits
    // is one of depthBufferDepths().
    static std::unique_ptr<GlDevice> create(PixelSurface& target, int depthBits);
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // The texture formats that textures upload in without conversion, and the depth
    // buffer depths a device can be made with.
    static const std::vector<SurfaceFormat>& textureFormats();
    static const std::vector<int>& depthBufferDepths();

    const DeviceCaps& caps() const { return caps_; }

    // Everything drawn between the two reaches the target at endScene.
    void beginScene();
    void endScene();

    void setRenderState(DeviceRenderState state, uint32_t value);
    void setStageState(int stage, DeviceStageState state, uint32_t value);
    // A texture surface (the root of its mip chain, or the +X face of a cube map), or
    // null for none. Its pixels are uploaded again whenever they changed.
    void setTexture(int stage, PixelSurface* texture);
    void setTransform(DeviceTransform which, const DeviceMatrix& matrix);
    void setViewport(const DeviceViewport& viewport);
    void setMaterial(const DeviceMaterial& material);
    void setLight(int index, const DeviceLight& light);
    void enableLight(int index, bool on);

    // Clears the viewport's part of the target and/or the depth buffer.
    void clear(unsigned flags, uint32_t argb, float z);
    // A triangle list: indices count from vertices[firstVertex].
    void drawIndexed(const DeviceVertex* vertices, int firstVertex, int vertexCount,
                     const uint16_t* indices, int indexCount);

private:
    struct Stage {
        uint32_t states[stageStateCount] = {};
        PixelSurface* texture = nullptr;
        DeviceMatrix matrix{};
    };

    // What a unit was last set up with in GL. A draw sets up again only the units whose
    // stage differs from it, so that units that stay off cost nothing.
    struct AppliedStage {
        bool valid = false;
        unsigned texture = 0; // the GL name, 0 while the unit is off
        unsigned target = 0;
        bool mipmapped = false;
        bool coordArray = false; // coordinates come from the vertices
        uint32_t states[stageStateCount] = {};
        DeviceMatrix matrix{};
    };

    GlDevice(PixelSurface& target, osmesa_context* context);
    bool open();
    bool makeCurrent(uint8_t* bits, int pitch);
    void initialState();
    void syncTargetIn();
    void drawingStarts();
    void applyFog();
    void applyCulling();
    void applyAlphaTest();
    void applyBlendFactors();
    void applyMaterial();
    void applyModelView();
    void applyLight(int index);
    void applyStages();
    bool stageApplied(int unit, const GlTexture* texture) const;
    void applyStage(int unit, const GlTexture* texture);
    void applyTextureMatrix(int unit);
    void setVertexPointers(const DeviceVertex* base);

    PixelSurface& target_;
    osmesa_context* context_;
    DeviceCaps caps_;
    std::unique_ptr<GlTextures> textures_;
    unsigned samplers_[deviceStageCount] = {};
    AppliedStage applied_[deviceStageCount];
    // The textures made so far: a new one may reuse the name of one that was deleted.
    unsigned texturesSeen_ = 0;

    uint32_t renderStates_[renderStateCount] = {};
    Stage stages_[deviceStageCount];
    DeviceMatrix world_{};
    DeviceMatrix view_{};
    DeviceViewport viewport_{};
    DeviceMaterial material_{};
    DeviceLight lights_[deviceLightCount] = {};
    bool lightOn_[deviceLightCount] = {};
    // Lights that were off when the view last changed: GL has them under an old view.
    unsigned staleLights_ = 0;

    bool modelViewDirty_ = true;
    bool lightsDirty_ = true;
    bool materialDirty_ = true;
    bool stagesDirty_ = true;

    // The memory the context draws into, and the target while a scene is open.
    uint8_t* currentBits_ = nullptr;
    uint8_t* targetBits_ = nullptr;
    int targetPitch_ = 0;
    // The GL image equals the target as it was when the last scene ended, with this
    // change count.
    bool glMatchesTarget_ = false;
    unsigned lastChangeCount_ = 0;
    // 2D drawing changed the target since the GL image was made: the target goes into GL
    // before the first thing drawn over part of it.
    bool syncPending_ = false;
    // Something was drawn since the scene began, so the GL image goes back at its end.
    bool drawn_ = false;
    unsigned syncTexture_ = 0;
    unsigned syncFramebuffer_ = 0;
};
