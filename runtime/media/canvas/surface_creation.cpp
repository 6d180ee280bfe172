/*
 * Chooses a surface format and surface caps from the canvas flags, then asks PixelSurface::create
 * for the surface.
 */
#include "media/canvas/surface_creation.h"

#include "media/canvas/canvas_flags.h"
#include "media/canvas/texture_size.h"

namespace {

// The format the flags ask for, or null when they leave it to the surface's kind.
const SurfaceFormat* chosenFormat(int flags, const SurfaceSettings& settings) {
    // Each texture kind fills two adjacent slots, and the second format flag picks the second
    // slot.
    const int variant = (flags & canvasSecondFormat) ? 1 : 0;
    // Masked is checked before colour, and colour before alpha: canvasMasked | canvasColor gets
    // the masked format.
    if (flags & canvasMasked) return &settings.textureFormats[maskedFormat + variant];
    if (flags & canvasColor) {
        const int kind = (flags & canvasAlpha) ? colourAlphaFormat : colourFormat;
        return &settings.textureFormats[kind + variant];
    }
    if (flags & canvasAlpha) return &settings.textureFormats[alphaFormat + variant];
    // A texture with no format flags uses the display format.
    if (flags & canvasTexture) return &settings.primaryFormat;
    return nullptr;
}

} // namespace

std::shared_ptr<PixelSurface> createSurface(int width, int height, int flags,
                                            const SurfaceSettings& settings) {
    const SurfaceFormat* format = chosenFormat(flags, settings);
    SurfaceRequest request{width, height, format ? *format : settings.primaryFormat, 0};

    if (flags & canvasTexture) {
        request.caps = surfaceTexture;
        // Only textures outside video memory are managed, and mipmaps are requested only for
        // those.
        if (!(flags & canvasVideoMemory)) {
            request.caps |= surfaceManaged;
            if (flags & canvasMipmapped) request.caps |= surfaceMipmapped;
        }
        if (flags & canvasCubeMap) request.caps |= surfaceCubeMap;
        // The surface can come out larger or smaller than asked; loadSurface fits its copy with
        // the same call.
        adjustTextureSize(request.width, request.height, settings.textureCaps);
    } else if (flags & canvasSystemArgb) {
        request.caps = surfaceSystemMemory;
        // This overrides any format that the flags chose.
        request.format = surface_formats::a8r8g8b8;
    } else if (flags & canvasSystemMemory) {
        request.caps = surfaceSystemMemory;
    }
    return PixelSurface::create(request);
}
