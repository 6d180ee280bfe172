/*
 * Creates the off-screen GL device and sets it up so that a Mesa context draws straight into the
 * target surface's memory. create validates the target's format and depth, makes the context,
 * constructs the device and calls open. open binds the context to the locked pixels, reads GL's
 * limits, builds the texture and read framebuffer that syncTargetIn later uses to bring 2D drawing
 * into GL, and runs initialState. initialState sets GL's starting state and records the matching
 * device states. targetFormatOf is the single table of accepted target formats, and create,
 * makeCurrent and open all consult it.
 */
#include "platform/gl3d/gl_device.h"

#include "platform/gl3d/gl_api.h"
#include "platform/gl3d/gl_textures.h"

namespace {

struct TargetFormat {
    GLenum contextFormat; // of the off-screen context
    GLenum type;
    // Bytes per pixel, which turns the surface pitch into GL's row length in pixels.
    int bytes;
    // How the target's pixels go into GL when 2D drawing changed them.
    GLint syncInternalFormat;
    GLenum syncFormat;
};

// Both 32-bit formats draw as BGRA bytes. Any other format returns false and leaves out unset,
// which is how create rejects the target.
bool targetFormatOf(const SurfaceFormat& format, TargetFormat& out) {
    namespace f = surface_formats;
    if (format == f::x8r8g8b8 || format == f::a8r8g8b8)
        out = {OSMESA_BGRA, GL_UNSIGNED_BYTE, 4, GL_RGBA8, GL_BGRA};
    else if (format == f::r5g6b5)
        out = {OSMESA_RGB_565, GL_UNSIGNED_SHORT_5_6_5, 2, GL_RGB565, GL_RGB};
    else
        return false;
    return true;
}

using ClipControlFunction = void(APIENTRY*)(GLenum origin, GLenum depth);

} // namespace

const std::vector<SurfaceFormat>& GlDevice::textureFormats() {
    namespace f = surface_formats;
    static const std::vector<SurfaceFormat> formats = {f::r5g6b5, f::a1r5g5b5, f::a4r4g4b4,
                                                       f::x8r8g8b8, f::a8r8g8b8};
    return formats;
}

// These are the same three depths that create checks one by one, so a change here has to be made
// there as well.
const std::vector<int>& GlDevice::depthBufferDepths() {
    static const std::vector<int> depths = {16, 24, 32};
    return depths;
}

// The checks come before any allocation. If open fails, the returned null destroys the device, and
// its destructor releases the context. caps_.depthBits is filled in last, once the device is known
// to work.
std::unique_ptr<GlDevice> GlDevice::create(PixelSurface& target, int depthBits) {
    TargetFormat format;
    if (!targetFormatOf(target.format(), format)) return nullptr;
    if (depthBits != 16 && depthBits != 24 && depthBits != 32) return nullptr;
    // No stencil or accumulation bits, and no shared context.
    OSMesaContext context = OSMesaCreateContextExt(format.contextFormat, depthBits, 0, 0, nullptr);
    if (!context) return nullptr;
    // Plain new, because the constructor is private to the class.
    std::unique_ptr<GlDevice> device(new GlDevice(target, context));
    if (!device->open()) return nullptr;
    device->caps_.depthBits = depthBits;
    return device;
}

GlDevice::GlDevice(PixelSurface& target, osmesa_context* context)
    : target_(target), context_(context), textures_(std::make_unique<GlTextures>()) {}

// If the device is destroyed inside a scene, the target is unlocked first. GL objects are deleted
// while the context is still current, and textures_ goes before the context is unbound and
// destroyed.
GlDevice::~GlDevice() {
    if (targetBits_) target_.unlock();
    if (syncFramebuffer_) glDeleteFramebuffers(1, &syncFramebuffer_);
    if (syncTexture_) glDeleteTextures(1, &syncTexture_);
    glDeleteSamplers(deviceStageCount, samplers_);
    textures_.reset();
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(context_);
}

// Binds the context to bits at the target's size and pixel type, and fails if Mesa refuses.
bool GlDevice::makeCurrent(uint8_t* bits, int pitch) {
    TargetFormat format;
    targetFormatOf(target_.format(), format);
    if (!OSMesaMakeCurrent(context_, bits, format.type, target_.width(), target_.height()))
        return false;
    // The surface's rows top first, at its own pitch.
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    // Row length in pixels: a 640-pixel BGRA row padded to a 2600-byte pitch gives 650, so each GL
    // row starts where the surface's row does.
    OSMesaPixelStore(OSMESA_ROW_LENGTH, pitch / format.bytes);
    // beginScene compares against this and rebinds only when a lock returns a different pointer.
    currentBits_ = bits;
    return true;
}

// The target is locked only while the context is bound to its memory. The pointer stays bound
// after the unlock, and beginScene rebinds if a later lock returns another one.
bool GlDevice::open() {
    LockedBits bits;
    if (!target_.lock(bits)) return false;
    const bool current = makeCurrent(bits.bits, bits.pitch);
    target_.unlock();
    if (!current) return false;
    // The depth range of the scene layer's projections is 0 to 1, not -1 to 1.
    auto clipControl = reinterpret_cast<ClipControlFunction>(OSMesaGetProcAddress("glClipControl"));
    // Without glClipControl the device cannot give that depth range, so open fails.
    if (!clipControl) return false;
    clipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);

    // units stays 1 if the query writes nothing.
    GLint units = 1, maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Takes the smaller of GL's unit count and the device's stage count. initialState and
    // setVertexPointers only touch units below this.
    caps_.maxSimultaneousTextures = units < deviceStageCount ? units : deviceStageCount;
    caps_.cubeMaps = true;
    caps_.tableFog = true;
    caps_.wFog = true;
    caps_.maxTextureWidth = caps_.maxTextureHeight = maxSize;

    TargetFormat format;
    targetFormatOf(target_.format(), format);
    // The texture is empty, with the target's size and layout, so syncTargetIn can upload the
    // locked pixels into it without conversion and blit them, flipped, into the context's image.
    glGenTextures(1, &syncTexture_);
    glBindTexture(GL_TEXTURE_2D, syncTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, format.syncInternalFormat, target_.width(), target_.height(), 0,
                 format.syncFormat, format.type, nullptr);
    glGenFramebuffers(1, &syncFramebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, syncFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, syncTexture_,
                           0);
    // Checked before unbinding; an incomplete framebuffer makes open fail.
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) return false;

    initialState();
    // Any GL error raised during setup makes open fail.
    return glGetError() == GL_NO_ERROR;
}

// What the device starts with, as the scene layer expects any device to start.
void GlDevice::initialState() {
    static const GLfloat identityPlanes[4][4] = {
        {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static const DeviceMatrix identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise front faces with back culling are the GL side of the cullCounterClockwise default
    // recorded below, set as applyCulling would set them.
    glFrontFace(GL_CW);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glEnable(GL_LIGHTING);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glAlphaFunc(GL_ALWAYS, 0);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_DITHER);
    // These client arrays stay enabled for the device's life; setVertexPointers only moves their
    // pointers.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    // Eye-linear planes take the inverse of the model-view in force when they are given:
    // given under the identity, they yield camera-space positions.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A sampler is made for every stage, but only the usable units get planes, combine mode and a
    // bound sampler.
    glGenSamplers(deviceStageCount, samplers_);
    for (int unit = 0; unit < caps_.maxSimultaneousTextures; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glTexGenfv(GL_S, GL_EYE_PLANE, identityPlanes[0]);
        glTexGenfv(GL_T, GL_EYE_PLANE, identityPlanes[1]);
        glTexGenfv(GL_R, GL_EYE_PLANE, identityPlanes[2]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glBindSampler(unit, samplers_[unit]);
    }
    glActiveTexture(GL_TEXTURE0);

    struct StateValue {
        DeviceRenderState state;
        uint32_t value;
    };
    // These are only recorded, with no GL call. Each entry matches GL state set above, and any
    // state left out stays 0.
    const StateValue defaults[] = {
        {stateZEnable, zbufferOn},
        {stateZWriteEnable, 1},
        {stateAlphaFunc, compareAlways},
        {stateSrcBlend, blendOne},
        {stateDestBlend, blendZero},
        {stateCullMode, cullCounterClockwise},
        {stateShadeMode, shadeGouraud},
        {stateFillMode, fillSolid},
        {stateFogEnd, 0x3F800000},
        {stateLighting, 1},
        {stateColorVertex, 1},
        {stateDiffuseSource, sourceColor1},
        {stateSpecularSource, sourceColor2},
    };
    for (const StateValue& entry : defaults) renderStates_[entry.state] = entry.value;
    for (int index = 0; index < deviceStageCount; ++index) {
        Stage& stage = stages_[index];
        // Stage i reads coordinate set i; setVertexPointers takes u1 for odd indices and u0 for
        // even ones.
        stage.states[stageTexCoordIndex] = index;
        stage.states[stageColorOp] = opDisable;
        stage.states[stageAlphaOp] = opDisable;
        stage.states[stageColorArg1] = stage.states[stageAlphaArg1] = argTexture;
        stage.states[stageColorArg2] = stage.states[stageAlphaArg2] = argCurrent;
        stage.states[stageAddressU] = stage.states[stageAddressV] = addressWrap;
        stage.states[stageMagFilter] = stage.states[stageMinFilter] = filterPoint;
        stage.states[stageMipFilter] = filterNone;
        stage.matrix = identity;
    }
    world_ = view_ = identity;
    viewport_ = {0, 0, target_.width(), target_.height(), 0, 1};
}
