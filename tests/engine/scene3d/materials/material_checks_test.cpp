// The checks of the texture and brush commands: they run only with a debugger attached.

#include "materials_world.h"
#include "scene3d/materials/materials.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using MaterialChecks = MaterialsTest;

// A label for the failure message together with the body run as a program.
struct Call {
    const char* name;
    std::function<void()> call;
};

// Every command that needs the 3D mode, with arguments that would work in one.
const Call needingTheMode[] = {
    {"LoadTexture", [] { command<int>("LoadTexture", text("any.png"), 1); }},
    {"LoadAnimTexture", [] { command<int>("LoadAnimTexture", text("any.png"), 1, 2, 2, 0, 1); }},
    {"CreateTexture", [] { command<int>("CreateTexture", 8, 8, 0, 1); }},
    {"ClearTextureFilters", [] { command("ClearTextureFilters"); }},
    {"TextureFilter", [] { command("TextureFilter", text("any"), 16); }},
    {"CreateBrush", [] { command<int>("CreateBrush", 255.0f, 255.0f, 255.0f); }},
    {"LoadBrush", [] { command<int>("LoadBrush", text("any.png"), 1, 1.0f, 1.0f); }},
};

// Without openMode3D, every command stops a run that has the debugger with "3D Graphics mode not
// set" and runs through without it; the picture is written so that the loads have a real file.
TEST_F(MaterialChecks, WithoutA3DModeADebuggerHearsOfIt) {
    writePicture("any.png", filled(4, 4, opaqueRed));
    for (const Call& c : needingTheMode) {
        EXPECT_THAT(runAsProgram(c.call), endedWith("3D Graphics mode not set")) << c.name;
        EXPECT_TRUE(runsThrough(c.call)) << c.name << " without debugger";
    }
}

// A texture and a brush that were freed: their handles are known to no set.
int freedTexture = 0;
// Kept at namespace scope so that the captureless lambdas can reach them; callWithFreedHandles
// sets them before each call and LiveHandlesPassTheChecks sets them to live handles.
int freedBrush = 0;

// Each entry passes only the texture handle that may be stale.
const Call takingATexture[] = {
    {"FreeTexture", [] { command("FreeTexture", freedTexture); }},
    {"TextureBlend", [] { command("TextureBlend", freedTexture, 1); }},
    {"TextureCoords", [] { command("TextureCoords", freedTexture, 1); }},
    {"ScaleTexture", [] { command("ScaleTexture", freedTexture, 2.0f, 2.0f); }},
    {"RotateTexture", [] { command("RotateTexture", freedTexture, 45.0f); }},
    {"PositionTexture", [] { command("PositionTexture", freedTexture, 1.0f, 1.0f); }},
    {"TextureWidth", [] { command<int>("TextureWidth", freedTexture); }},
    {"TextureHeight", [] { command<int>("TextureHeight", freedTexture); }},
    {"TextureName", [] { delete command<RuntimeString*>("TextureName", freedTexture); }},
    {"SetCubeFace", [] { command("SetCubeFace", freedTexture, 1); }},
    {"SetCubeMode", [] { command("SetCubeMode", freedTexture, 1); }},
    {"TextureBuffer", [] { command<int>("TextureBuffer", freedTexture, 0); }},
    {"BrushTexture",
     [] {
         // The brush is made live inside the call, so any report can only come from the texture.
         command("BrushTexture", command<int>("CreateBrush", 255.0f, 255.0f, 255.0f), freedTexture,
                 0, 0);
     }},
};

// BrushTexture gets a fresh live texture, so in every entry the brush handle is the only argument
// that may be stale.
const Call takingABrush[] = {
    {"FreeBrush", [] { command("FreeBrush", freedBrush); }},
    {"BrushColor", [] { command("BrushColor", freedBrush, 1.0f, 1.0f, 1.0f); }},
    {"BrushAlpha", [] { command("BrushAlpha", freedBrush, 0.5f); }},
    {"BrushShininess", [] { command("BrushShininess", freedBrush, 0.5f); }},
    {"BrushTexture",
     [] { command("BrushTexture", freedBrush, command<int>("CreateTexture", 8, 8, 0, 1), 0, 0); }},
    {"GetBrushTexture", [] { command<int>("GetBrushTexture", freedBrush, 0); }},
    {"BrushBlend", [] { command("BrushBlend", freedBrush, 1); }},
    {"BrushFX", [] { command("BrushFX", freedBrush, 1); }},
};

// Each case frees a texture and a brush of its own run, then calls with their handles.
std::vector<std::string> callWithFreedHandles(const Call& c) {
    // Each call gets a run of its own, so a stopped run cannot hide the next case; the frees come
    // before the call.
    return runAsProgram([&] {
        openMode3D();
        freedTexture = command<int>("CreateTexture", 8, 8, 0, 1);
        freedBrush = command<int>("CreateBrush", 255.0f, 255.0f, 255.0f);
        command("FreeTexture", freedTexture);
        command("FreeBrush", freedBrush);
        c.call();
    });
}

// Every texture command is expected to report the texture and every brush command the brush, each
// entry named in its failure.
TEST_F(MaterialChecks, ADebuggerHearsOfHandlesOutsideTheirSets) {
    for (const Call& c : takingATexture)
        EXPECT_THAT(callWithFreedHandles(c), endedWith("Texture does not exist")) << c.name;
    for (const Call& c : takingABrush)
        EXPECT_THAT(callWithFreedHandles(c), endedWith("Brush does not exist")) << c.name;
}

// The same lists run with live handles; the two frees are skipped so that the handles stay valid
// until the final frees.
TEST_F(MaterialChecks, LiveHandlesPassTheChecks) {
    const auto events = runAsProgram([&] {
        openMode3D();
        const int texture = command<int>("CreateTexture", 8, 8, 0, 1);
        const int brush = command<int>("CreateBrush", 255.0f, 255.0f, 255.0f);
        freedTexture = texture;
        freedBrush = brush;
        for (const Call& c : takingATexture)
            if (std::string(c.name) != "FreeTexture") c.call();
        for (const Call& c : takingABrush)
            if (std::string(c.name) != "FreeBrush") c.call();
        command("FreeTexture", texture);
        command("FreeBrush", brush);
    });
    EXPECT_THAT(events, endedCleanly());
}

} // namespace
