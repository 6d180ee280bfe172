// A colour-keyed copy of a 64 x 64 block onto a 640 x 480 buffer, 1,000 copies a frame, at
// 32 and 16 bits. No command makes such a copy from a program yet (images are the work
// of another module), so this side drives the canvas itself: gxCanvas::blit with the
// source's mask colour, the call that drawing an image makes.
#include "bench_hosted.h"

#include "media/canvas/canvas.h"

#include <memory>

namespace {

std::unique_ptr<gxCanvas> makeCanvas(int width, int height, const SurfaceFormat& format) {
    auto surface = Surface::create({width, height, format, 0});
    if (!surface) {
        std::fprintf(stderr, "engine: no surface of %d x %d\n", width, height);
        std::exit(1);
    }
    return std::make_unique<gxCanvas>(nullptr, std::move(surface), 0);
}

// A ring on the mask colour (black): transparent outside and in its middle.
std::unique_ptr<gxCanvas> makeBlock(const SurfaceFormat& format) {
    auto block = makeCanvas(64, 64, format);
    block->setColor(0xFFC08040);
    block->oval(0, 0, 64, 64, true);
    block->setColor(0xFF000000);
    block->oval(16, 16, 32, 32, true);
    return block;
}

void measure(const SurfaceFormat& format, int depth) {
    auto buffer = makeCanvas(640, 480, format);
    auto block = makeBlock(format);
    const int frames = benchCount(60);
    const double start = benchNow();
    for (int frame = 0; frame < frames; ++frame)
        for (int i = 0; i < 1000; ++i)
            buffer->blit(i * 37 % 576, i * 53 % 416, block.get(), 0, 0, 64, 64, false);
    char name[64];
    std::snprintf(name, sizeof name, "Keyed copy 64x64, 1000 a frame @%d", depth);
    benchRow(name, frames, benchNow() - start);
}

} // namespace

int main(int argc, char** argv) {
    benchStart(argc, argv);
    measure(surface_formats::x8r8g8b8, 32);
    measure(surface_formats::r5g6b5, 16);
    benchEnd();
    return 0;
}
