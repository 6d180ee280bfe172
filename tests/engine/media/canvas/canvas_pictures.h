#pragma once

#include "media/canvas/canvas.h"

#include <memory>
#include <string>
#include <vector>

// A canvas on its own surface, owned by no graphics object.
inline std::unique_ptr<gxCanvas> makeCanvas(int width, int height,
                                            const SurfaceFormat& format = surface_formats::x8r8g8b8,
                                            int flags = 0) {
    auto surface = PixelSurface::create({width, height, format, 0});
    return surface ? std::make_unique<gxCanvas>(nullptr, std::move(surface), flags) : nullptr;
}

// The canvas as rows of text: '#' where a pixel reads as the colour, '.' elsewhere.
inline std::vector<std::string> picture(gxCanvas& canvas, uint32_t argb) {
    std::vector<std::string> rows;
    canvas.lock();
    for (int y = 0; y < canvas.getHeight(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.getWidth(); ++x)
            row += canvas.getPixelFast(x, y) == argb ? '#' : '.';
        rows.push_back(row);
    }
    canvas.unlock();
    return rows;
}

using Picture = std::vector<std::string>;
