/*
 * Turns recorded per-stage texture state into fixed-function GL calls: texture environment
 * combiners, sampler wrap and filter settings, coordinate generation and the texture matrix.
 * setStageState and setTexture only store values and mark the stages dirty. applyStages walks the
 * units and has textures_ prepare each chained stage's surface, which may re-upload pixels. It
 * then calls applyStage only where applied_, the per-unit record of what was last sent to GL,
 * differs from the stage. applied_ is cleared whenever textures_ has made a new texture, because a
 * new GL name can equal one recorded for a deleted texture.
 */
#include "platform/gl3d/gl_device.h"

#include "platform/gl3d/gl_api.h"
#include "platform/gl3d/gl_textures.h"

#include <cstring>

namespace {

// Any value other than texture or diffuse maps to GL_PREVIOUS, which on unit 0 is the primary
// colour.
GLint sourceOf(uint32_t arg) {
    switch (arg) {
    case argTexture: return GL_TEXTURE;
    case argDiffuse: return GL_PRIMARY_COLOR;
    default: return GL_PREVIOUS;
    }
}

// One half (colour or alpha) of a stage's combiner: the operation on its two arguments.
struct Combiner {
    // source2 and operand2 are read only by GL_INTERPOLATE, as its weight; scale is 1 or 2.
    GLenum mode, source0, source1, source2, operand2, scale;
};

// Acts on the active unit's environment; operands 0 and 1 always take the source's colour, or its
// alpha in the alpha half.
void setCombiner(const Combiner& c, bool alpha) {
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, c.mode);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB, c.source0);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB, c.source1);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB, c.source2);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB,
              alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB,
              alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB, c.operand2);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, c.scale);
}

// Every operation passes texture alpha as the third source; only opBlendTextureAlpha's
// GL_INTERPOLATE reads it. For opModulate2x, scale 2 turns 0.4 × 0.5 = 0.2 into 0.4, which GL
// clamps to [0, 1].
Combiner combinerOf(uint32_t op, uint32_t arg1, uint32_t arg2) {
    const GLenum a = sourceOf(arg1), b = sourceOf(arg2);
    switch (op) {
    case opSelectArg1: return {GL_REPLACE, a, b, GL_TEXTURE, GL_SRC_ALPHA, 1};
    case opModulate: return {GL_MODULATE, a, b, GL_TEXTURE, GL_SRC_ALPHA, 1};
    case opModulate2x: return {GL_MODULATE, a, b, GL_TEXTURE, GL_SRC_ALPHA, 2};
    case opAdd: return {GL_ADD, a, b, GL_TEXTURE, GL_SRC_ALPHA, 1};
    // arg1 * texture alpha + arg2 * (1 - texture alpha)
    case opBlendTextureAlpha: return {GL_INTERPOLATE, a, b, GL_TEXTURE, GL_SRC_ALPHA, 1};
    // GL_DOT3_RGBA writes the dot product to all four components, so the unit's alpha half has no
    // effect.
    case opDotProduct3: return {GL_DOT3_RGBA, a, b, GL_TEXTURE, GL_SRC_ALPHA, 1};
    // Select argument 2, and what a disabled alpha operation leaves: the alpha so far.
    default: return {GL_REPLACE, b, a, GL_TEXTURE, GL_SRC_ALPHA, 1};
    }
}

// Any minification filter but point counts as linear. For example, linear with mip filter point on
// a mipmapped texture gives GL_LINEAR_MIPMAP_NEAREST; any mip filter other than none or point
// gives a _MIPMAP_LINEAR mode.
GLint minFilterOf(uint32_t min, uint32_t mip, bool mipmapped) {
    const bool linear = min != filterPoint;
    if (!mipmapped || mip == filterNone) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == filterPoint) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// Covers s, t and r on the active unit and leaves q alone; GL_NONE turns generation off for all
// three.
void setTexGen(GLint mode) {
    const GLenum coords[] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R};
    const GLenum names[] = {GL_S, GL_T, GL_R};
    for (int i = 0; i < 3; ++i) {
        if (mode == GL_NONE) {
            glDisable(coords[i]);
            continue;
        }
        glTexGeni(names[i], GL_TEXTURE_GEN_MODE, mode);
        glEnable(coords[i]);
    }
}

// Takes the high half of the coordinate index, already masked; GL_NONE means the coordinates come
// from the vertex array.
GLint texGenOf(uint32_t source) {
    switch (source) {
    case coordsCameraSpaceNormal: return GL_NORMAL_MAP;
    case coordsCameraSpacePosition: return GL_EYE_LINEAR;
    case coordsCameraSpaceReflection: return GL_REFLECTION_MAP;
    default: return GL_NONE;
    }
}

} // namespace

// Out-of-range indices are ignored. Nothing reaches GL until the next applyStages.
void GlDevice::setStageState(int stage, DeviceStageState state, uint32_t value) {
    if (stage < 0 || stage >= deviceStageCount || state < 0 || state >= stageStateCount) return;
    stages_[stage].states[state] = value;
    stagesDirty_ = true;
}

void GlDevice::setTexture(int stage, PixelSurface* texture) {
    if (stage < 0 || stage >= deviceStageCount) return;
    stages_[stage].texture = texture;
    stagesDirty_ = true;
}

// Units run as a chain that ends at the first stage whose colour operation is disable.
// Every draw looks at the bound surfaces, whose pixels may have changed since.
void GlDevice::applyStages() {
    // Once false, chained stays false, so every later unit gets no texture and is disabled,
    // whatever its own operation.
    bool chained = true;
    bool activeMoved = false;
    for (int unit = 0; unit < caps_.maxSimultaneousTextures; ++unit) {
        const Stage& stage = stages_[unit];
        if (stage.states[stageColorOp] == opDisable) chained = false;
        const GlTexture* texture = nullptr;
        // prepare may select this unit to upload, and it gives null for a format GL cannot take,
        // which leaves the unit disabled.
        if (chained && stage.texture) {
            texture = textures_->prepare(*stage.texture, unit);
            activeMoved = true;
        }
        // Checked after prepare, since prepare is what creates textures.
        if (textures_->created() != texturesSeen_) {
            texturesSeen_ = textures_->created();
            for (AppliedStage& applied : applied_) applied.valid = false;
        }
        // Surfaces are prepared on every call, so changed pixels are uploaded even when no state
        // changed; GL state is sent only when dirty and different.
        if (!stagesDirty_ || stageApplied(unit, texture)) continue;
        applyStage(unit, texture);
        activeMoved = true;
    }
    // Returns to unit 0 whenever this pass selected another unit.
    if (activeMoved) glActiveTexture(GL_TEXTURE0);
    // Cleared after the loop, so units skipped as unchanged also count as applied.
    stagesDirty_ = false;
}

// For a unit with no texture, only an applied texture of 0 matters: a disabled unit uses none of
// its states. States and matrix are compared bytewise, so 0.0 against -0.0 counts as a change.
bool GlDevice::stageApplied(int unit, const GlTexture* texture) const {
    const AppliedStage& applied = applied_[unit];
    if (!applied.valid) return false;
    if (!texture) return applied.texture == 0;
    const Stage& stage = stages_[unit];
    return applied.texture == texture->name && applied.target == texture->target &&
           applied.mipmapped == texture->mipmapped &&
           std::memcmp(applied.states, stage.states, sizeof applied.states) == 0 &&
           std::memcmp(&applied.matrix, &stage.matrix, sizeof applied.matrix) == 0;
}

// The record is written before the GL calls, and stageApplied compares against it on later passes.
void GlDevice::applyStage(int unit, const GlTexture* texture) {
    const Stage& stage = stages_[unit];
    AppliedStage& applied = applied_[unit];
    applied.valid = true;
    applied.texture = texture ? texture->name : 0;
    applied.target = texture ? texture->target : 0;
    applied.mipmapped = texture && texture->mipmapped;
    std::memcpy(applied.states, stage.states, sizeof applied.states);
    applied.matrix = stage.matrix;
    applied.coordArray = false;
    // Both units are selected: the environment, binding and generation use the server unit, and
    // the coordinate array uses the client unit.
    glActiveTexture(GL_TEXTURE0 + unit);
    glClientActiveTexture(GL_TEXTURE0 + unit);
    if (!texture) {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP);
        setTexGen(GL_NONE);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        return;
    }
    const bool cube = texture->target == GL_TEXTURE_CUBE_MAP;
    // When both targets are enabled, GL samples the cube map, so a unit moving from cube to 2D
    // must disable the cube target.
    glDisable(cube ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP);
    glEnable(texture->target);
    glBindTexture(texture->target, texture->name);

    // The unit's sampler object holds wrap and filter, which take precedence over the texture's
    // own parameters.
    const GLuint sampler = samplers_[unit];
    const auto wrapOf = [](uint32_t address) {
        return address == addressClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    };
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrapOf(stage.states[stageAddressU]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrapOf(stage.states[stageAddressV]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrapOf(stage.states[stageAddressU]));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        stage.states[stageMagFilter] == filterPoint ? GL_NEAREST : GL_LINEAR);
    // A mipmap filter only where the texture has levels: one without would sample black.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                        minFilterOf(stage.states[stageMinFilter], stage.states[stageMipFilter],
                                    texture->mipmapped));

    const uint32_t* s = stage.states;
    setCombiner(combinerOf(s[stageColorOp], s[stageColorArg1], s[stageColorArg2]), false);
    setCombiner(combinerOf(s[stageAlphaOp], s[stageAlphaArg1], s[stageAlphaArg2]), true);

    // The high 16 bits choose generated coordinates; zero means the vertices supply them.
    const uint32_t source = s[stageTexCoordIndex] & 0xFFFF0000;
    const GLint texGen = texGenOf(source);
    setTexGen(texGen);
    if (texGen == GL_NONE) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        applied.coordArray = true;
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        // Generated coordinates keep q from the current coordinates, which a draw from
        // arrays leaves undefined.
        glMultiTexCoord4f(GL_TEXTURE0 + unit, 0, 0, 0, 1);
    }
    applyTextureMatrix(unit);
}

// Both paths end in modelview mode.
void GlDevice::applyTextureMatrix(int unit) {
    const Stage& stage = stages_[unit];
    const uint32_t flags = stage.states[stageTransformFlags];
    glMatrixMode(GL_TEXTURE);
    if (flags == transformDisable) {
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        return;
    }
    DeviceMatrix m = stage.matrix;
    // Two coordinates from the vertices are taken as (u, v, 1): the third row moves
    // them. GL reads them as (s, t, 0, 1), where the fourth row does.
    if (flags == transformCount2 && !(stage.states[stageTexCoordIndex] & 0xFFFF0000)) {
        for (int column = 0; column < 4; ++column) {
            m.m[3][column] = m.m[2][column];
            m.m[2][column] = column == 2 ? 1.0f : 0.0f;
        }
    }
    // The coordinates used are not divided by anything: q stays 1.
    m.m[0][3] = m.m[1][3] = m.m[2][3] = 0;
    m.m[3][3] = 1;
    glLoadMatrixf(&m.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
}
