/*
 * Runs a fixed game-like loop of frames in the engine's own runtime and judges from the heap
 * counters of glibc's malloc whether memory leaks. runMemorySoak checks the frame count, hands its
 * Soak record to soakBody through the file's global pointer, and runs the program. soakBody sets
 * up a camera, a light, a collision rule and one shared texture, calls oneFrame for every frame
 * and records the heap at each interval. Afterwards runMemorySoak compares the reports from the
 * second one on.
 */
#include "memory_soak.h"

#include "command_calls.h"
#include "null_device.h"

#include "core/boundary/command_arguments.h"
#include "program/runtime.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The heap is measured this many times, at even intervals: the first interval fills the
// pools, the others show whether the heap settled.
constexpr int reportCount = 10;
// runMemorySoak refuses fewer frames; at 200 the interval between reports is 20 frames.
constexpr int fewestFrames = 200;
// Growth that is not a leak (pools that refill in blocks, caches that reach their size)
// stops: a leak grows the heap in every interval, by about this much a frame or more,
// and by more than allowedGrowth in all.
constexpr size_t leakPerFrame = 4;
constexpr size_t leastIntervalGrowth = 512;
constexpr size_t allowedGrowth = 16 * 1024;

// Bytes that malloc has handed out: those in its arena chunks plus those in the blocks it mapped
// on their own.
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Soak {
    int frames;
    int interval; // frames between reports
    std::vector<size_t> reports;
};
// soakBody takes no arguments, so runMemorySoak points this at its own record only while execute
// runs.
Soak* soak = nullptr;

// Makes and frees the same objects every frame, so a settled heap stays level. Cubes 1 and 3 and
// the sprite hang from the pivot and go with it, while cubes 0 and 2 and the copy are freed on
// their own. Cube types alternate between 1 and 2, which the Collisions rule in soakBody sets
// against each other.
void oneFrame(int frame, int texture) {
    const int pivot = call<int>("CreatePivot", 0);
    std::vector<int> cubes;
    for (int k = 0; k < 4; ++k) {
        const int cube = call<int>("CreateCube", k % 2 ? pivot : 0);
        call("PositionEntity", cube, float(k * 3 - 4), 0.0f, float(frame % 7), 0);
        call("EntityType", cube, 1 + k % 2, 0);
        call("EntityRadius", cube, 1.0f, 1.0f);
        cubes.push_back(cube);
    }
    const int sprite = call<int>("CreateSprite", pivot);
    call("EntityTexture", sprite, texture, 0, 0);
    const int mesh = call<int>("CreateMesh", 0);
    const int surface = call<int>("CreateSurface", mesh, 0);
    for (int v = 0; v < 3; ++v)
        call<int>("AddVertex", surface, float(v), float(v % 2), 0.0f, 0.0f, 0.0f, 1.0f);
    call<int>("AddTriangle", surface, 0, 1, 2);
    const int copy = call<int>("CopyEntity", cubes[0], 0);
    call("TranslateEntity", cubes[1], 0.5f, 0.0f, 0.0f, 0);
    call("UpdateWorld", 1.0f);
    call("RenderWorld", 1.0f);

    const int image = call<int>("CreateImage", 8, 8, 2);
    // Draws on the image's second frame, then returns to the back buffer before the image is
    // freed.
    call("SetBuffer", call<int>("ImageBuffer", image, 1));
    call("Rect", 0, 0, 4, 4, 1);
    call("SetBuffer", call<int>("BackBuffer"));
    call("DrawImage", image, frame % 100, 10, 1);
    call("FreeImage", image);
    const int bank = call<int>("CreateBank", 64);
    call("PokeInt", bank, 4, frame);
    call("ResizeBank", bank, 128);
    call("FreeBank", bank);
    take(call<RuntimeString*>("Left", text("a string of the frame"), frame % 20));
    call("Text", 0, 0, text("frame"), 0, 0);

    call("FreeEntity", copy);
    call("FreeEntity", mesh);
    call("FreeEntity", pivot); // the sprite and two cubes with it
    call("FreeEntity", cubes[0]);
    call("FreeEntity", cubes[2]);
    call("Flip", 0);
}

void soakBody() {
    useChosenDevice();
    call("Graphics3D", 160, 120, 0, 2);
    const int camera = call<int>("CreateCamera", 0);
    call("PositionEntity", camera, 0.0f, 0.0f, -10.0f, 0);
    call<int>("CreateLight", 1, 0);
    call("Collisions", 1, 2, 1, 2);
    const int texture = call<int>("CreateTexture", 16, 16, 0, 1);
    for (int frame = 1; frame <= soak->frames; ++frame) {
        oneFrame(frame, texture);
        // Reports on each multiple of interval, at most reportCount times. For example, 205 frames
        // gives an interval of 20 and reports at frames 20 through 200, none at 205.
        if (frame % soak->interval == 0 && soak->reports.size() < reportCount) {
            soak->reports.push_back(heapInUse());
            std::printf("memory soak: frame %d, heap in use %zu bytes\n", frame,
                        soak->reports.back());
            std::fflush(stdout);
        }
    }
}

} // namespace

int runMemorySoak(int frames) {
    if (frames < fewestFrames) {
        std::printf("memory soak: %d frames, too few to judge (%d at least)\n", frames,
                    fewestFrames);
        return 1;
    }
    Soak run{frames, frames / reportCount, {}};
    soak = &run;
    Runtime* runtime = runtimeGetRuntime();
    runtime->startup(nullptr);
    runtime->execute(soakBody, "", nullptr);
    soak = nullptr;
    // Fewer reports mean that execute returned before the last frame that reports.
    if (run.reports.size() < reportCount) {
        std::printf("memory soak: the program ended after %zu of %d reports: FAILED\n",
                    run.reports.size(), reportCount);
        return 1;
    }
    // For an interval of 100 this is max(512, 400) = 512 bytes; for an interval of 1000 it is
    // 4000.
    const size_t intervalGrowth =
        std::max(leastIntervalGrowth, leakPerFrame * static_cast<size_t>(run.interval));
    // Stays true only if every report from the third on exceeds the one before it by more than
    // intervalGrowth; report 0 is left out while the pools fill.
    bool growing = true;
    for (size_t i = 2; i < run.reports.size(); ++i)
        if (run.reports[i] <= run.reports[i - 1] + intervalGrowth) growing = false;
    // The min keeps this unsigned difference at 0 when the heap shrank after report 1, which is
    // taken at frame 2*interval.
    const size_t growth = run.reports.back() - std::min(run.reports.back(), run.reports[1]);
    // Failure needs both: steady growth of a few bytes per interval passes, and so does a single
    // large jump.
    if (growing && growth > allowedGrowth) {
        std::printf("memory soak: the heap grew by %zu bytes from frame %d on: FAILED\n", growth,
                    2 * run.interval);
        return 1;
    }
    std::printf("memory soak: %d frames, the heap settled: passed\n", frames);
    return 0;
}
