/*
 * Turns the device's render states, material and lights into fixed-function GL state.
 * setRenderState records every value in renderStates_ first. It then applies the states that map
 * directly, recomputes the combined ones (alpha test, blending, fog, culling) from the recorded
 * array, and only marks the material-related ones dirty. setMaterial and setLight likewise record
 * and mark dirty. drawIndexed later runs applyMaterial, and applyLight with the view matrix
 * loaded, so GL stores light positions in camera space. The helpers map device enum values through
 * fixed tables, and values out of range fall back to a fixed default.
 */
#include "platform/gl3d/gl_device.h"

#include "platform/gl3d/gl_api.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void enable(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// Reinterprets the 32 bits as a float without numeric conversion; the fog start and end states
// carry their floats this way.
float floatOf(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Red, green and blue come from bits 16–23, 8–15 and 0–7, and alpha is 1 whatever the top byte
// holds. For example, 0x00FF8000 gives (1, 0.502, 0, 1).
void rgbOf(uint32_t rgb, GLfloat out[4]) {
    out[0] = ((rgb >> 16) & 0xFF) / 255.0f;
    out[1] = ((rgb >> 8) & 0xFF) / 255.0f;
    out[2] = (rgb & 0xFF) / 255.0f;
    out[3] = 1;
}

// The table is indexed from compareNever, so the compare values must run consecutively in this
// order. Any value outside the range gives GL_ALWAYS.
GLenum compareOf(uint32_t func) {
    static const GLenum funcs[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return func >= compareNever && func <= compareAlways ? funcs[func - compareNever] : GL_ALWAYS;
}

// Same scheme over the ten factors from blendZero to blendInvDestColor; anything else gives
// GL_ONE.
GLenum factorOf(uint32_t factor) {
    static const GLenum factors[] = {GL_ZERO,      GL_ONE,
                                     GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                     GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                     GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                     GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
    return factor >= blendZero && factor <= blendInvDestColor ? factors[factor - blendZero]
                                                              : GL_ONE;
}

// Reads the colour as four consecutive floats starting at r.
const GLfloat* colourOf(const DeviceColor& colour) { return &colour.r; }

// The vertex colour can feed one group of material colours; the vertices carry no
// second colour, so a material source of colour 2 takes the material's own.
GLenum colourMaterialOf(const uint32_t* states) {
    // With vertex colour off, no material colour is tracked.
    if (!states[stateColorVertex]) return GL_NONE;
    const bool diffuse = states[stateDiffuseSource] == sourceColor1;
    const bool ambient = states[stateAmbientSource] == sourceColor1;
    // GL tracks one group at a time: diffuse and ambient together when both want colour 1,
    // otherwise the first of diffuse, ambient, emissive and specular that does.
    if (diffuse && ambient) return GL_AMBIENT_AND_DIFFUSE;
    if (diffuse) return GL_DIFFUSE;
    if (ambient) return GL_AMBIENT;
    if (states[stateEmissiveSource] == sourceColor1) return GL_EMISSION;
    if (states[stateSpecularSource] == sourceColor1) return GL_SPECULAR;
    return GL_NONE;
}

// GL's spot light has one cone with an exponent: the cutoff is the outer cone, and the
// exponent halves the light midway between the inner and outer cones.
float spotExponent(float theta, float phi) {
    // Halfway between the inner and outer half-angles, with theta held no wider than phi. For
    // theta 0.5 and phi 1.0 this is 0.375 rad with cosine 0.9305, and log 0.5 / log 0.9305 gives
    // about 9.62.
    const float middle = (std::min(theta, phi) + phi) / 4;
    const float cosine = std::cos(middle);
    // A cone this narrow would make the exponent blow up, and a cosine at or below zero has no
    // usable logarithm, so both cases get no falloff.
    if (cosine >= 0.9999f || cosine <= 0) return 0;
    // GL accepts exponents only from 0 to 128.
    return std::clamp(std::log(0.5f) / std::log(cosine), 0.0f, 128.0f);
}

} // namespace

void GlDevice::setRenderState(DeviceRenderState state, uint32_t value) {
    // Values outside the state range are ignored.
    if (state < 0 || state >= renderStateCount) return;
    // The value is stored first, because the apply helpers read it back from renderStates_.
    renderStates_[state] = value;
    GLfloat colour[4];
    switch (state) {
    case stateZEnable: enable(GL_DEPTH_TEST, value != zbufferOff); break;
    case stateZWriteEnable: glDepthMask(value ? GL_TRUE : GL_FALSE); break;
    case stateAlphaTestEnable: enable(GL_ALPHA_TEST, value != 0); break;
    case stateAlphaFunc:
    // Function and reference go to GL in one call, so a change to either rebuilds both.
    case stateAlphaRef: applyAlphaTest(); break;
    case stateAlphaBlendEnable: enable(GL_BLEND, value != 0); break;
    case stateSrcBlend:
    case stateDestBlend: applyBlendFactors(); break;
    case stateCullMode: applyCulling(); break;
    case stateShadeMode: glShadeModel(value == shadeFlat ? GL_FLAT : GL_SMOOTH); break;
    case stateFillMode:
        // Any fill value other than point or wireframe draws solid.
        glPolygonMode(GL_FRONT_AND_BACK, value == fillPoint       ? GL_POINT
                                         : value == fillWireframe ? GL_LINE
                                                                  : GL_FILL);
        break;
    case stateDitherEnable: enable(GL_DITHER, value != 0); break;
    case stateFogEnable:
    case stateFogTableMode:
    // Whether fog is on depends on three states, so a change to any of them re-evaluates it.
    case stateFogVertexMode: applyFog(); break;
    case stateFogColor:
        rgbOf(value, colour);
        glFogfv(GL_FOG_COLOR, colour);
        break;
    case stateFogStart: glFogf(GL_FOG_START, floatOf(value)); break;
    case stateFogEnd: glFogf(GL_FOG_END, floatOf(value)); break;
    case stateLighting: enable(GL_LIGHTING, value != 0); break;
    case stateAmbient:
        rgbOf(value, colour);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
        break;
    case stateNormalizeNormals: enable(GL_NORMALIZE, value != 0); break;
    case stateSpecularEnable:
    case stateColorVertex:
    case stateDiffuseSource:
    case stateAmbientSource:
    case stateSpecularSource:
    // These only feed applyMaterial, which the next drawIndexed runs.
    case stateEmissiveSource: materialDirty_ = true; break;
    // One sample per pixel: there is nothing to smooth edges with.
    case stateAntialias:
    case renderStateCount: break;
    }
}

void GlDevice::applyAlphaTest() {
    // The reference is clamped to 255 and scaled, so 128 gives 0.502 and 300 gives 1.
    glAlphaFunc(compareOf(renderStates_[stateAlphaFunc]),
                std::min(renderStates_[stateAlphaRef], 255u) / 255.0f);
}

void GlDevice::applyBlendFactors() {
    glBlendFunc(factorOf(renderStates_[stateSrcBlend]), factorOf(renderStates_[stateDestBlend]));
}

void GlDevice::applyFog() {
    // initialState set GL's fog mode to linear, so non-linear table and vertex modes leave fog
    // off.
    enable(GL_FOG,
           renderStates_[stateFogEnable] && (renderStates_[stateFogTableMode] == fogLinear ||
                                             renderStates_[stateFogVertexMode] == fogLinear));
}

void GlDevice::applyCulling() {
    const uint32_t mode = renderStates_[stateCullMode];
    // Any mode other than the two windings turns culling off. cullClockwise drops clockwise
    // triangles, so counter-clockwise becomes the front.
    enable(GL_CULL_FACE, mode == cullClockwise || mode == cullCounterClockwise);
    // GL culls back faces; the front is the winding that stays.
    glFrontFace(mode == cullClockwise ? GL_CCW : GL_CW);
}

void GlDevice::setMaterial(const DeviceMaterial& material) {
    material_ = material;
    materialDirty_ = true;
}

void GlDevice::applyMaterial() {
    static const DeviceColor black = {0, 0, 0, 1};
    // The material goes in whole with colour tracking off: tracking overwrote the colours
    // it followed with vertex colours.
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colourOf(material_.diffuse));
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colourOf(material_.ambient));
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, colourOf(material_.emissive));
    const bool specular = renderStates_[stateSpecularEnable] != 0;
    // With specular off, the material's specular is black, so lights add no highlight.
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colourOf(specular ? material_.specular : black));
    // GL accepts shininess only from 0 to 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material_.power, 0.0f, 128.0f));
    // Specular light is added after texturing and seen from the eye's position. Without it
    // the second colour is black: one colour gives the same pixels and spares the
    // rasterizer interpolating and adding another at every pixel.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                  specular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, specular ? GL_TRUE : GL_FALSE);
    // Tracking is switched on last, after the whole material has gone in, so it replaces only the
    // one tracked group.
    const GLenum tracked = colourMaterialOf(renderStates_);
    if (tracked != GL_NONE) {
        glColorMaterial(GL_FRONT_AND_BACK, tracked);
        glEnable(GL_COLOR_MATERIAL);
    }
    materialDirty_ = false;
}

void GlDevice::setLight(int index, const DeviceLight& light) {
    if (index < 0 || index >= deviceLightCount) return;
    // Any change makes the next draw reapply every light that is on.
    lights_[index] = light;
    lightsDirty_ = true;
}

void GlDevice::enableLight(int index, bool on) {
    if (index < 0 || index >= deviceLightCount) return;
    lightOn_[index] = on;
    // A light that was off when the view last changed has its GL position under the old view, so
    // switching it on makes the next draw reapply all lights. Its bit clears only when drawIndexed
    // reapplies them.
    if (on && (staleLights_ & 1u << index)) lightsDirty_ = true;
    enable(GL_LIGHT0 + index, on);
}

// Under the view matrix alone: GL carries positions and directions into camera space.
void GlDevice::applyLight(int index) {
    const DeviceLight& light = lights_[index];
    const GLenum id = GL_LIGHT0 + index;
    glLightfv(id, GL_DIFFUSE, colourOf(light.diffuse));
    glLightfv(id, GL_SPECULAR, colourOf(light.specular));
    glLightfv(id, GL_AMBIENT, colourOf(light.ambient));
    // A w of 0 makes GL treat the vector as a direction, and a cutoff of 180 turns the spot cone
    // off; directional lights set no attenuation.
    if (light.type == lightDirectional) {
        // GL's direction points to the light.
        const GLfloat towards[4] = {-light.direction.x, -light.direction.y, -light.direction.z, 0};
        glLightfv(id, GL_POSITION, towards);
        glLightf(id, GL_SPOT_CUTOFF, 180);
        return;
    }
    const GLfloat position[4] = {light.position.x, light.position.y, light.position.z, 1};
    glLightfv(id, GL_POSITION, position);
    glLightf(id, GL_CONSTANT_ATTENUATION, light.attenuation0);
    glLightf(id, GL_LINEAR_ATTENUATION, light.attenuation1);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light.attenuation2);
    // Point lights get a cutoff of 180, which means no cone.
    if (light.type != lightSpot) {
        glLightf(id, GL_SPOT_CUTOFF, 180);
        return;
    }
    const GLfloat direction[3] = {light.direction.x, light.direction.y, light.direction.z};
    glLightfv(id, GL_SPOT_DIRECTION, direction);
    const float degreesPerRadian = 57.29578f;
    // The cutoff is half the outer cone in degrees, held within GL's 0 to 90; phi of 1.0 rad gives
    // about 28.65.
    glLightf(id, GL_SPOT_CUTOFF, std::clamp(light.phi / 2 * degreesPerRadian, 0.0f, 90.0f));
    glLightf(id, GL_SPOT_EXPONENT, spotExponent(light.theta, light.phi));
}
