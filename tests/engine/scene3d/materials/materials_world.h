#pragma once

// What the texture and brush tests run in: a 3D mode whose scene draws nothing, opened by
// Graphics3D and closed with the run by the 3D module, and the texture and brush commands
// called through their registered addresses as compiled code calls them.

#include "command_calls.h"
#include "image_files.h"
#include "media/canvas/canvas.h"
#include "scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>

// The registered address of a 3D command by its name.
const void* materialCommand(const std::string& name);

template <typename R = void, typename... A> R command(const std::string& name, A... args) {
    using Routine = R(__attribute__((stdcall))*)(A...);
    return reinterpret_cast<Routine>(const_cast<void*>(materialCommand(name)))(args...);
}

// Opens a small windowed 3D mode over a device that draws nothing and offers 32-bit
// texture formats without size limits.
void openMode3D();

// The pixel of a canvas as 0xRRGGBB.
uint32_t rgbAt(gxCanvas* canvas, int x, int y);

// A picture of one colour.
TestImage filled(int width, int height, uint32_t argb);

// The debugger's events of a run that ended without a runtime error.
inline auto endedCleanly() {
    using namespace ::testing;
    return AllOf(Contains("info Program has ended"), Not(Contains(StartsWith("error"))));
}

// Those of a run that ended with the runtime error.
inline auto endedWith(const std::string& message) {
    using namespace ::testing;
    return AllOf(Contains("error " + message), Not(Contains("info Program has ended")));
}

// Runs the body without a debugger; true when it ran to its end (a runtime error would
// have ended the run where it was raised).
bool runsThrough(const std::function<void()>& body);

// Tests that write their pictures into a scratch folder of their own, made current.
class MaterialsTest : public InScratchFolder {
protected:
    void writePicture(const std::string& name, const TestImage& image) {
        ASSERT_TRUE(writePngRgba(name, image)) << name;
    }
};

constexpr uint32_t opaqueRed = 0xFFFF0000;
constexpr uint32_t opaqueGreen = 0xFF00FF00;
constexpr uint32_t opaqueBlue = 0xFF0000FF;
constexpr uint32_t opaqueYellow = 0xFFFFFF00;
constexpr uint32_t opaqueWhite = 0xFFFFFFFF;
constexpr uint32_t opaqueCyan = 0xFF00FFFF;
