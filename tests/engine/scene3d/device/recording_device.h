/*
 * A Device3D that draws nothing, for scene tests to check both the order of device calls and the
 * final state. Each override appends one text line to calls and, for states, textures, transforms
 * and the material, stores the latest value in a map keyed by stage or state. take() hands back
 * the log and empties it, so each check sees only the calls since the previous one. readCaps hands
 * out the editable caps field and reports capsReadable, so a test can change the caps before a
 * scene reads them. The free helpers build texture canvases and expected lines in the same text
 * form the device writes.
 */
#pragma once

#include "media/canvas/canvas.h"
#include "media/canvas/canvas_flags.h"
#include "scene3d/device/device3d.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A device that draws nothing: it writes each call as one line ("ColorVertex=1",
// "stage 0 ColorOp=4", "texture 1 <surface name>", "light 2 off", "draw 0 4 6") and keeps
// the last value of every state.
class RecordingDevice : public Device3D {
public:
    // The caps are copied out even when capsReadable is false. Only the return value signals the
    // failure.
    bool readCaps(DeviceCaps& out) override {
        out = caps;
        return capsReadable;
    }
    void beginScene() override { calls.push_back("begin"); }
    void endScene() override { calls.push_back("end"); }
    void setRenderState(DeviceRenderState state, uint32_t value) override {
        renderStates[state] = value;
        // Values are written in lowercase hex without a prefix: Ambient set to 0x7F7F7F logs
        // "Ambient=7f7f7f", the same text rs() builds.
        calls.push_back(std::string(renderStateNames[state]) + "=" + hex(value));
    }
    void setStageState(int stage, DeviceStageState state, uint32_t value) override {
        // Kept per stage, then per state, so a stage can be checked on its own.
        stageStates[stage][state] = value;
        calls.push_back("stage " + std::to_string(stage) + " " + stageStateNames[state] + "=" +
                        hex(value));
    }
    void setTexture(int stage, PixelSurface* texture) override {
        textures[stage] = texture;
        calls.push_back("texture " + std::to_string(stage) + " " + nameOf(texture));
    }
    void setTransform(DeviceTransform which, const DeviceMatrix& matrix) override {
        transforms[which] = matrix;
        // Transforms below transformTexture0 index this name table. From transformTexture0 on,
        // they log as "texture N", with N counted from transformTexture0.
        static const char* const names[] = {"world", "view", "projection"};
        calls.push_back(std::string("transform ") +
                        (which < transformTexture0
                             ? names[which]
                             : "texture " + std::to_string(which - transformTexture0)));
    }
    void setViewport(const DeviceViewport& v) override {
        calls.push_back("viewport " + std::to_string(v.x) + " " + std::to_string(v.y) + " " +
                        std::to_string(v.width) + " " + std::to_string(v.height));
    }
    void setMaterial(const DeviceMaterial& m) override {
        material = m;
        calls.push_back("material");
    }
    // Only the index is logged. The light record itself is not kept.
    void setLight(int index, const DeviceLight&) override {
        calls.push_back("set light " + std::to_string(index));
    }
    void enableLight(int index, bool on) override {
        calls.push_back("light " + std::to_string(index) + (on ? " on" : " off"));
    }
    void clear(unsigned flags, uint32_t argb, float z) override {
        char line[64];
        // Flags are printed in decimal, the colour as eight hex digits and z through %g. A colour
        // clear of 0xFF000000 at depth 1 logs "clear 1 ff000000 1".
        std::snprintf(line, sizeof line, "clear %u %08x %g", flags, argb, z);
        calls.push_back(line);
    }
    void drawIndexed(const DeviceVertex* vertices, int firstVertex, int vertexCount,
                     const uint16_t* indices, int indexCount) override {
        // The pointers are kept so tests can check which arrays the draw read. They are not owned.
        lastVertices = vertices;
        lastIndices = indices;
        calls.push_back("draw " + std::to_string(firstVertex) + " " + std::to_string(vertexCount) +
                        " " + std::to_string(indexCount));
    }

    // Names texture surfaces in the calls.
    void name(PixelSurface* surface, const std::string& text) { surfaceNames[surface] = text; }

    // The calls since the last look, which forgets them.
    std::vector<std::string> take() { return std::move(calls); }

    // By default the caps have two texture stages, cube maps, table and W fog, and 24 depth bits.
    // Tests change fields before the scene is constructed.
    DeviceCaps caps = [] {
        DeviceCaps c;
        c.maxSimultaneousTextures = 2;
        c.cubeMaps = true;
        c.tableFog = c.wFog = true;
        c.depthBits = 24;
        return c;
    }();
    // When false, readCaps reports failure.
    bool capsReadable = true;

    std::vector<std::string> calls;
    // Keyed by the state's int value, and only for states that have been set, so count() shows
    // whether a state was ever set.
    std::map<int, uint32_t> renderStates;
    std::map<int, std::map<int, uint32_t>> stageStates;
    std::map<int, PixelSurface*> textures;
    std::map<int, DeviceMatrix> transforms;
    DeviceMaterial material{};
    const DeviceVertex* lastVertices = nullptr;
    const uint16_t* lastIndices = nullptr;

private:
    static std::string hex(uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "%x", value);
        return text;
    }
    std::string nameOf(PixelSurface* surface) const {
        // A null texture logs "none". A surface that was never named logs "unnamed".
        if (!surface) return "none";
        const auto found = surfaceNames.find(surface);
        return found == surfaceNames.end() ? "unnamed" : found->second;
    }

    // Indexed by DeviceRenderState value, so the names must stay in the enum's order.
    static constexpr const char* renderStateNames[renderStateCount] = {
        "ZEnable",       "ZWriteEnable",     "AlphaTestEnable", "AlphaFunc",
        "AlphaRef",      "AlphaBlendEnable", "SrcBlend",        "DestBlend",
        "CullMode",      "ShadeMode",        "FillMode",        "DitherEnable",
        "Antialias",     "FogEnable",        "FogColor",        "FogStart",
        "FogEnd",        "FogTableMode",     "FogVertexMode",   "SpecularEnable",
        "Lighting",      "Ambient",          "ColorVertex",     "NormalizeNormals",
        "DiffuseSource", "AmbientSource",    "SpecularSource",  "EmissiveSource"};
    // Indexed by DeviceStageState value, in the enum's order.
    static constexpr const char* stageStateNames[stageStateCount] = {
        "ColorOp",   "ColorArg1",     "ColorArg2",     "AlphaOp",  "AlphaArg1",
        "AlphaArg2", "TexCoordIndex", "AddressU",      "AddressV", "MagFilter",
        "MinFilter", "MipFilter",     "TransformFlags"};
    std::map<PixelSurface*, std::string> surfaceNames;
};

// A texture canvas on its own surface, owned by no graphics object.
inline std::unique_ptr<gxCanvas> textureCanvas(int flags = 0) {
    // The caller owns the 8x8 x8r8g8b8 canvas. It always has canvasTexture, and cube-map surface
    // caps are added only when the flags ask for a cube map.
    unsigned caps = surfaceTexture;
    if (flags & canvasCubeMap) caps |= surfaceCubeMap;
    auto surface = PixelSurface::create({8, 8, surface_formats::x8r8g8b8, caps});
    return std::make_unique<gxCanvas>(nullptr, std::move(surface), canvasTexture | flags);
}

// The lines RecordingDevice writes, for expectations.
inline std::string rs(const char* state, uint32_t value) {
    // Same "%s=%x" form as setRenderState, so expected lines match logged ones exactly.
    char line[64];
    std::snprintf(line, sizeof line, "%s=%x", state, value);
    return line;
}
// Same form as setStageState's line.
inline std::string tss(int stage, const char* state, uint32_t value) {
    return "stage " + std::to_string(stage) + " " + rs(state, value);
}
