#pragma once

#include <cstdint>

// The vocabulary of the 3D device. The device works the way the engine's scene layer
// was written for: numbered render states and per-stage texture states with 32-bit
// values, row-vector matrices (v' = v * m, m[row][column], the position in the fourth
// row), lights and a material as records, and one fixed vertex layout. The back end
// turns all of it into its own calls.

enum DeviceRenderState : int {
    stateZEnable,          // ZBufferUse
    stateZWriteEnable,     // 0 or 1
    stateAlphaTestEnable,  // 0 or 1
    stateAlphaFunc,        // CompareFunc
    stateAlphaRef,         // 0 to 255
    stateAlphaBlendEnable, // 0 or 1
    stateSrcBlend,         // BlendFactor
    stateDestBlend,        // BlendFactor
    stateCullMode,         // CullMode
    stateShadeMode,        // ShadeMode
    stateFillMode,         // FillMode
    stateDitherEnable,     // 0 or 1
    stateAntialias,        // AntialiasMode
    stateFogEnable,        // 0 or 1
    stateFogColor,         // 0x00RRGGBB
    stateFogStart,         // float bits
    stateFogEnd,           // float bits
    stateFogTableMode,     // FogMode: fog computed per pixel
    stateFogVertexMode,    // FogMode: fog computed per vertex
    stateSpecularEnable,   // 0 or 1
    stateLighting,         // 0 or 1
    stateAmbient,          // 0x00RRGGBB
    stateColorVertex,      // 0 or 1: the vertex colour may feed the material
    stateNormalizeNormals, // 0 or 1
    stateDiffuseSource,    // MaterialSource
    stateAmbientSource,    // MaterialSource
    stateSpecularSource,   // MaterialSource
    stateEmissiveSource,   // MaterialSource
    renderStateCount
};

enum ZBufferUse : uint32_t { zbufferOff = 0, zbufferOn = 1, zbufferUseW = 2 };

enum CompareFunc : uint32_t {
    compareNever = 1,
    compareLess,
    compareEqual,
    compareLessEqual,
    compareGreater,
    compareNotEqual,
    compareGreaterEqual,
    compareAlways,
};

enum BlendFactor : uint32_t {
    blendZero = 1,
    blendOne,
    blendSrcColor,
    blendInvSrcColor,
    blendSrcAlpha,
    blendInvSrcAlpha,
    blendDestAlpha,
    blendInvDestAlpha,
    blendDestColor,
    blendInvDestColor,
};

// Which faces are culled, by their winding on the screen.
enum CullMode : uint32_t { cullNone = 1, cullClockwise = 2, cullCounterClockwise = 3 };
enum ShadeMode : uint32_t { shadeFlat = 1, shadeGouraud = 2 };
enum FillMode : uint32_t { fillPoint = 1, fillWireframe = 2, fillSolid = 3 };
enum AntialiasMode : uint32_t { antialiasNone = 0, antialiasSortIndependent = 2 };
enum FogMode : uint32_t { fogNone = 0, fogLinear = 3 };
enum MaterialSource : uint32_t { sourceMaterial = 0, sourceColor1 = 1, sourceColor2 = 2 };

enum DeviceStageState : int {
    stageColorOp,        // TextureOp
    stageColorArg1,      // TextureArg
    stageColorArg2,      // TextureArg
    stageAlphaOp,        // TextureOp
    stageAlphaArg1,      // TextureArg
    stageAlphaArg2,      // TextureArg
    stageTexCoordIndex,  // coordinate set | TexCoordSource
    stageAddressU,       // TextureAddress
    stageAddressV,       // TextureAddress
    stageMagFilter,      // TextureFilter
    stageMinFilter,      // TextureFilter
    stageMipFilter,      // TextureFilter
    stageTransformFlags, // TextureTransform
    stageStateCount
};

// A stage with the disable operation ends the chain: it and every later stage are off.
enum TextureOp : uint32_t {
    opDisable = 1,
    opSelectArg1,
    opSelectArg2,
    opModulate,
    opModulate2x,
    opAdd,
    opBlendTextureAlpha,
    opDotProduct3,
};

enum TextureArg : uint32_t { argDiffuse = 0, argCurrent = 1, argTexture = 2 };

// The high half of a coordinate index: where the coordinates come from.
enum TexCoordSource : uint32_t {
    coordsFromVertex = 0,
    coordsCameraSpaceNormal = 0x10000,
    coordsCameraSpacePosition = 0x20000,
    coordsCameraSpaceReflection = 0x30000,
};

enum TextureAddress : uint32_t { addressWrap = 1, addressClamp = 3 };
enum TextureFilter : uint32_t { filterNone = 1, filterPoint = 2, filterLinear = 3 };
// How many of the transformed coordinates a stage uses.
enum TextureTransform : uint32_t { transformDisable = 0, transformCount2 = 2, transformCount3 = 3 };

constexpr int deviceStageCount = 8;
constexpr int deviceLightCount = 8;

enum DeviceTransform : int {
    transformWorld,
    transformView,
    transformProjection,
    transformTexture0, // + stage
};

struct DeviceMatrix {
    float m[4][4];
};

struct DeviceColor {
    float r, g, b, a;
};

struct DeviceVector {
    float x, y, z;
};

struct DeviceMaterial {
    DeviceColor diffuse, ambient, specular, emissive;
    float power;
};

enum LightType : int { lightPoint = 1, lightSpot = 2, lightDirectional = 3 };

// Directions point the way the light travels; cone angles are whole angles in radians,
// theta the bright inner cone, phi the outer one; attenuation is 1 / (a0 + a1·d + a2·d²).
struct DeviceLight {
    LightType type;
    DeviceColor diffuse, specular, ambient;
    DeviceVector position, direction;
    float range, falloff;
    float attenuation0, attenuation1, attenuation2;
    float theta, phi;
};

// In pixels of the target, from its top-left corner.
struct DeviceViewport {
    int x, y, width, height;
    float minZ, maxZ;
};

enum ClearFlags : unsigned { clearTarget = 1, clearZBuffer = 2 };

// The one vertex layout: position, normal, diffuse colour (ARGB, alpha in the top byte),
// two sets of texture coordinates.
struct DeviceVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
    float u0, v0, u1, v1;
};
static_assert(sizeof(DeviceVertex) == 44, "vertices are 44 bytes");

struct DeviceCaps {
    int maxSimultaneousTextures = 1;
    bool cubeMaps = false;
    bool wBuffer = false;
    bool tableFog = false;
    bool wFog = false;
    int depthBits = 0; // of the depth buffer
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;
};
