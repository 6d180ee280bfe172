/*
 * Turns a batch's RenderState into device states and draws its extra texture passes.
 * setRenderState updates the material, blend, fx bits and texture layers, each compared with what
 * was last applied. applyLayers packs the used layers into stages_, binds those that fit in the
 * hardware stages, and records the rest. render then draws the mesh once, plus one single-texture
 * pass for each recorded layer past the hardware stages, and finally restores the blend, lighting
 * and first two stages. setTextureStage binds a canvas and picks its coordinate source and texture
 * transform. So a batch's render state must be set before its render call.
 */
#include "scene3d/device/gx_scene.h"

#include "media/canvas/canvas.h"
#include "media/canvas/canvas_flags.h"
#include "scene3d/device/gx_mesh.h"

#include <algorithm>

namespace {

// Texture coordinates from the camera-space normal, looked up at the sphere map's
// middle plus half the normal: v grows downwards.
const DeviceMatrix sphereMapMatrix = {
    {{0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}}};

// A blend with no case returns the value passed in. The caller passes the stage's shadowed op, so
// the stage's colour op stays as it was.
uint32_t colourOpOf(int layerBlend, uint32_t unchanged) {
    switch (layerBlend) {
    case layerAlpha: return opBlendTextureAlpha;
    case layerMultiply: return opModulate;
    case layerAdd: return opAdd;
    case layerDot3: return opDotProduct3;
    case layerMultiply2x: return opModulate2x;
    default: return unchanged;
    }
}

// Cube modes: the low two bits pick the coordinates (2 normal, 3 position, others the
// reflection vector); 4 keeps them in camera space.
uint32_t cubeCoordsOf(int cubeMode) {
    // For example, cube mode 5 has low bits 1, so it uses reflection. Its 4 bit also keeps the
    // coordinates in camera space.
    switch (cubeMode & 3) {
    case 2: return coordsCameraSpaceNormal;
    case 3: return coordsCameraSpacePosition;
    default: return coordsCameraSpaceReflection;
    }
}

} // namespace

void gxScene::setTextureStage(int stage, const StageRecord& record, bool setOps) {
    gxCanvas* canvas = record.canvas;
    // record.canvas must be non-null. applyLayers and render only pass records that carry a
    // canvas.
    device_->setTexture(stage, canvas->getTexSurface());
    const int flags = canvas->getFlags();
    setTSS(stage, stageAddressU, (flags & canvasClampU) ? addressClamp : addressWrap);
    setTSS(stage, stageAddressV, (flags & canvasClampV) ? addressClamp : addressWrap);

    // A canvas with both flags, or with neither, takes the plain coordinate path below.
    const bool sphere = flags & canvasSphereMap;
    const bool cube = flags & canvasCubeMap;
    // Each stage has its own texture transform slot, counted from texture 0.
    const DeviceTransform textureTransform = DeviceTransform(transformTexture0 + stage);
    if (sphere && !cube) {
        setTSS(stage, stageTexCoordIndex, coordsCameraSpaceNormal);
        setTSS(stage, stageTransformFlags, transformCount2);
        device_->setTransform(textureTransform, sphereMapMatrix);
    } else if (cube && !sphere) {
        setTSS(stage, stageTexCoordIndex, cubeCoordsOf(canvas->getCubeMode()));
        if (canvas->getCubeMode() & 4) {
            setTSS(stage, stageTransformFlags, transformDisable);
        } else {
            setTSS(stage, stageTransformFlags, transformCount3);
            // Cube coordinates are turned back to world orientation with the camera matrix from
            // the latest setViewMatrix. That is why the view is set before the batch's render
            // state.
            device_->setTransform(textureTransform, cameraMatrix_);
        }
    } else {
        // The low bit of coords picks the first or second UV pair of the vertex.
        setTSS(stage, stageTexCoordIndex, record.coords & 1);
        if (record.hasMatrix) {
            setTSS(stage, stageTransformFlags, transformCount2);
            device_->setTransform(textureTransform, record.matrix);
        } else {
            setTSS(stage, stageTransformFlags, transformDisable);
        }
    }

    // Extra passes pass false, which keeps the select ops render has put on stage 0.
    if (!setOps) return;
    setTSS(stage, stageColorOp, colourOpOf(record.blend, stageStates_[stage][stageColorOp]));
    // With an alpha canvas, the texture alpha is multiplied in. Otherwise the alpha comes from the
    // previous stage.
    setTSS(stage, stageAlphaOp, (flags & canvasAlpha) ? opModulate : opSelectArg2);
}

void gxScene::setRenderState(const RenderState& state) {
    bool materialChanged = false;
    DeviceColor& diffuse = material_.diffuse;
    // Ambient colour follows the diffuse colour.
    if (state.red != diffuse.r || state.green != diffuse.g || state.blue != diffuse.b) {
        diffuse.r = material_.ambient.r = state.red;
        diffuse.g = material_.ambient.g = state.green;
        diffuse.b = material_.ambient.b = state.blue;
        materialChanged = true;
    }
    if (state.alpha != diffuse.a) {
        diffuse.a = state.alpha;
        // The alpha reference is re-sent only while alpha testing is on. applyFx sends it when the
        // test is switched on.
        if (state.fx & fxAlphaTest) applyAlphaRef(state.fx, state.alpha);
        materialChanged = true;
    }
    if (state.shininess != currentShininess_) {
        currentShininess_ = state.shininess;
        // For example, a shininess of 0.5 gives specular 0.5 and power 64. Values above 1 keep
        // specular at 1 but raise the power.
        const float specular = std::clamp(state.shininess, 0.0f, 1.0f);
        material_.specular.r = material_.specular.g = material_.specular.b = specular;
        material_.power = state.shininess * 128;
        // A shininess of 0 or below turns specular highlights off.
        setRS(stateSpecularEnable, state.shininess > 0 ? 1 : 0);
        materialChanged = true;
    }
    // At most one material call is made for each render state.
    if (materialChanged) device_->setMaterial(material_);

    if (state.blend != currentBlend_) {
        currentBlend_ = state.blend;
        applyBlend(state.blend);
    }
    if (state.fx != currentFx_) {
        // XOR keeps only the bits that differ. For example, going from 0b0110 to 0b0011 gives
        // changed = 0b0101.
        const int changed = state.fx ^ currentFx_;
        currentFx_ = state.fx;
        applyFx(changed);
    }
    // Layers are applied on every call, because applyLayers does its own change check for each
    // stage.
    applyLayers(state);
}

void gxScene::applyBlend(int blend) {
    // A blend value with no case leaves the blend states unchanged.
    switch (blend) {
    case blendOpaque: setRS(stateAlphaBlendEnable, 0); break;
    case blendAlpha:
        setRS(stateAlphaBlendEnable, 1);
        setRS(stateSrcBlend, blendSrcAlpha);
        setRS(stateDestBlend, blendInvSrcAlpha);
        break;
    case blendMultiply:
        setRS(stateAlphaBlendEnable, 1);
        setRS(stateSrcBlend, blendDestColor);
        setRS(stateDestBlend, blendZero);
        break;
    case blendAdd:
        setRS(stateAlphaBlendEnable, 1);
        setRS(stateSrcBlend, blendSrcAlpha);
        setRS(stateDestBlend, blendOne);
        break;
    }
}

void gxScene::applyAlphaRef(int fx, float alpha) {
    // The reference scales alpha to 0 to 128. For example, alpha 1 gives 128 and 0.5 gives 64.
    // With forced alpha the reference is 0.
    setRS(stateAlphaRef, (fx & fxForcedAlpha) ? 0 : static_cast<uint32_t>(alpha * 128));
}

// Only the bits that changed act.
void gxScene::applyFx(int changed) {
    const int fx = currentFx_;
    if (changed & (fxFullBright | fxSecondAmbient)) {
        updateLights();
        applyAmbient();
    }
    if (changed & (fxVertexColours | fxVertexColourEmissive))
        setRS(stateColorVertex, (fx & (fxVertexColours | fxVertexColourEmissive)) ? 1 : 0);
    if (changed & fxFlatShading)
        setRS(stateShadeMode, (fx & fxFlatShading) ? shadeFlat : shadeGouraud);
    if (changed & fxNoFog) setRS(stateFogEnable, fogMode_ == 1 && !(fx & fxNoFog));
    if (changed & fxNoCulling) applyCullMode();
    // In emissive mode the vertex colour feeds emission, and diffuse and ambient come from the
    // material. Otherwise the vertex colour feeds diffuse and ambient.
    if (changed & fxVertexColourEmissive) {
        const bool emissive = fx & fxVertexColourEmissive;
        setRS(stateDiffuseSource, emissive ? sourceMaterial : sourceColor1);
        setRS(stateAmbientSource, emissive ? sourceMaterial : sourceColor1);
        setRS(stateEmissiveSource, emissive ? sourceColor1 : sourceMaterial);
    }
    if (changed & fxAlphaTest) {
        // The reference is sent before the test is switched on.
        if (fx & fxAlphaTest) applyAlphaRef(fx, material_.diffuse.a);
        setRS(stateAlphaTestEnable, (fx & fxAlphaTest) ? 1 : 0);
    }
}

// Used layers go to consecutive stages, whatever their slots. Layers past the stages in
// use are only recorded: render draws them as extra passes.
void gxScene::applyLayers(const RenderState& state) {
    int count = 0;
    for (const RenderState::Layer& layer : state.layers) {
        // Skipped layers take no stage. For example, used layers in slots 0 and 2 land in stages 0
        // and 1.
        if (!layer.canvas || layer.blend == layerUnused) continue;
        layer.canvas->getTexSurface();
        StageRecord& record = stages_[count];
        // A layer with a matrix always counts as changed, because the matrix itself is not
        // compared.
        bool changed = record.canvas != layer.canvas || record.blend != layer.blend ||
                       record.coords != layer.coords;
        record.canvas = layer.canvas;
        record.blend = layer.blend;
        record.coords = layer.coords;
        if (layer.matrix) {
            record.matrix = *layer.matrix;
            record.hasMatrix = true;
            changed = true;
        } else if (record.hasMatrix) {
            record.hasMatrix = false;
            changed = true;
        }
        // Records past the hardware stages are still updated, because render reads them for the
        // extra passes.
        if (changed && count < hwTexUnits()) setTextureStage(count, record, true);
        ++count;
    }
    activeLayers_ = count;
    // Turns off the first stage after the used ones, but only if it was bound. disableStage also
    // clears its record.
    if (count < hwTexUnits() && stages_[count].canvas) disableStage(count);
}

void gxScene::render(gxMesh* mesh, int firstVert, int vertCount, int firstTri, int triCount) {
    mesh->render(firstVert, vertCount, firstTri, triCount);
    trianglesDrawn_ += triCount;
    // When every layer fits in the hardware stages, one draw is enough.
    if (activeLayers_ <= hwTexUnits()) return;

    // Each further layer: its texture alone, unlit, blended over what is there. The
    // passes lie at equal depth, which the depth test lets through.
    setTSS(0, stageColorOp, opSelectArg1);
    setTSS(0, stageAlphaOp, opSelectArg1);
    if (hwTexUnits() > 1) {
        setTSS(1, stageColorOp, opDisable);
        setTSS(1, stageAlphaOp, opDisable);
    }
    // Lighting is off during the passes, so each pass adds only its texture.
    setRS(stateLighting, 0);
    setRS(stateAlphaBlendEnable, 1);
    for (int layer = hwTexUnits(); layer < activeLayers_; ++layer) {
        // Layer blends with no case keep the factors of the previous pass. On the first pass,
        // those are the batch's blend factors.
        switch (stages_[layer].blend) {
        case layerAlpha:
            setRS(stateSrcBlend, blendSrcAlpha);
            setRS(stateDestBlend, blendInvSrcAlpha);
            break;
        case layerMultiply:
        case layerDot3:
            setRS(stateSrcBlend, blendDestColor);
            setRS(stateDestBlend, blendZero);
            break;
        case layerAdd:
            setRS(stateSrcBlend, blendOne);
            setRS(stateDestBlend, blendOne);
            break;
        }
        // Binds the layer on stage 0 without ops, so the select ops set above stay.
        setTextureStage(0, stages_[layer], false);
        mesh->render(firstVert, vertCount, firstTri, triCount);
        // Every pass counts its triangles. For example, 3 layers over 2 stages with 100 triangles
        // adds 200 in all.
        trianglesDrawn_ += triCount;
    }
    // Restores the batch's lighting, blend and the first two stages with their ops, so the next
    // batch's shadows match the device.
    setRS(stateLighting, 1);
    applyBlend(currentBlend_);
    if (hwTexUnits() > 1) setTextureStage(1, stages_[1], true);
    setTextureStage(0, stages_[0], true);
}
