#pragma once

#include "scene3d/device/device3d.h"

#include <cstdio>
#include <cstdlib>

// A 3D device that draws nothing, so that sequences run fast under emulation. It still
// reads every vertex that a draw names, so that a draw of vertices or indices outside
// their buffers shows (and ends the run with its own message).
class NullDevice final : public Device3D {
public:
    bool readCaps(DeviceCaps& caps) override {
        caps.maxSimultaneousTextures = 4;
        caps.cubeMaps = true;
        caps.tableFog = caps.wFog = true;
        caps.depthBits = 24;
        return true;
    }
    void beginScene() override {}
    void endScene() override {}
    void setRenderState(DeviceRenderState, uint32_t) override {}
    void setStageState(int, DeviceStageState, uint32_t) override {}
    void setTexture(int, PixelSurface*) override {}
    void setTransform(DeviceTransform, const DeviceMatrix&) override {}
    void setViewport(const DeviceViewport&) override {}
    void setMaterial(const DeviceMaterial&) override {}
    void setLight(int, const DeviceLight&) override {}
    void enableLight(int, bool) override {}
    void clear(unsigned, uint32_t, float) override {}
    void drawIndexed(const DeviceVertex* vertices, int firstVertex, int vertexCount,
                     const uint16_t* indices, int indexCount) override {
        if (vertexCount <= 0 || indexCount <= 0) return;
        // Indices count from the first vertex, as the GL device draws them.
        float sum = 0;
        for (int i = 0; i < indexCount; ++i) {
            const int index = indices[i];
            if (index >= vertexCount) {
                std::fprintf(stderr, "device: draw of vertex %d of %d\n", index, vertexCount);
                std::abort();
            }
            sum += vertices[firstVertex + index].x;
        }
        touched_ = sum;
    }

private:
    volatile float touched_ = 0;
};

// Makes the 3D modes of the run that is starting draw on a NullDevice, offering the
// texture formats of a real device. The 3D module hands down its own device as a run
// starts, so this is called at the start of each run's program.
void useNullDevice();

// Which 3D device the runs' 3D modes draw on: the null device (fast under emulation) or
// the GL device that programs draw on. Chosen once, before the first run; each run's
// program calls useChosenDevice before its first mode.
enum class RunDevice { Null, Gl };
void chooseDevice(RunDevice device);
RunDevice deviceChosen();
void useChosenDevice();
