#pragma once

#include "platform/gl3d/device_types.h"

class gxCanvas;

// Fx bits of brushes and entities; the program sets the low six, the engine the rest.
enum RenderFx : int {
    fxFullBright = 0x1,
    fxVertexColours = 0x2,
    fxFlatShading = 0x4,
    fxNoFog = 0x8,
    fxNoCulling = 0x10,
    fxForcedAlpha = 0x20,
    fxAlphaTest = 0x2000,
    fxSecondAmbient = 0x4000,
    fxVertexColourEmissive = 0x8000,
};

// Frame-buffer blends of a batch.
enum RenderBlend : int { blendOpaque = 0, blendAlpha = 1, blendMultiply = 2, blendAdd = 3 };

// Texture blends of a layer; 0 leaves the layer unused.
enum LayerBlend : int {
    layerUnused = 0,
    layerAlpha = 1,
    layerMultiply = 2,
    layerAdd = 3,
    layerDot3 = 4,
    layerMultiply2x = 5,
};

constexpr int renderLayerCount = 8;

// The resolved material of one batch. Brushes compare two of them byte by byte, so a
// RenderState is made zeroed (value-initialised) and holds no padding.
struct RenderState {
    struct Layer {
        gxCanvas* canvas = nullptr; // null: slot unused
        // The texture's matrix, owned by the texture, or null for none. Drawn with two
        // coordinates, its third row moves them.
        const DeviceMatrix* matrix = nullptr;
        int blend = layerUnused;
        int coords = 0; // coordinate set 0 or 1
    };

    float red = 0, green = 0, blue = 0; // 0 to 1
    float shininess = 0;                // 0: no specular highlight
    float alpha = 0;                    // 0 to 1
    int blend = blendOpaque;
    int fx = 0;
    Layer layers[renderLayerCount];
};
static_assert(sizeof(RenderState) == 7 * 4 + renderLayerCount * 16,
              "byte-wise comparison needs a RenderState without padding");
