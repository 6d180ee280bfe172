/*
 * Decodes an image file, rewrites its alpha in the decoded bits, and copies the result into a new
 * surface made for the flags. The decoded pixels are wrapped as an a8r8g8b8 surface, so
 * copySurface can convert them into whatever format createSurface chose. The copy also flips the
 * rows and scales them to the fitted texture size.
 */
#include "media/canvas/image_loader.h"

#include "media/canvas/canvas_flags.h"
#include "media/canvas/surface_copy.h"
#include "media/canvas/surface_creation.h"
#include "media/canvas/texture_size.h"
#include "platform/files/file_names.h"
#include "platform/images/image_file.h"

namespace {

// Integer mean of red, green and blue: 0x00FF3000 gives (255 + 48 + 0) / 3 = 101.
uint32_t channelAverage(uint32_t argb) {
    return (((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / 3;
}

// Without canvasAlpha every pixel is opaque. Masked makes pure black fully transparent and
// everything else opaque. Decoder alpha is kept as it is. Otherwise alpha comes from brightness,
// with white as the colour unless canvasColor is set: 0x00808080 becomes 0x80FFFFFF.
uint32_t alphaFor(uint32_t argb, int flags, bool hasAlpha) {
    if (!(flags & canvasAlpha)) return argb | 0xFF000000;
    if (flags & canvasMasked) return (argb & 0x00FFFFFF) | ((argb & 0x00FFFFFF) ? 0xFF000000 : 0);
    if (hasAlpha) return argb;
    const uint32_t colour = (flags & canvasColor) ? (argb & 0x00FFFFFF) : 0x00FFFFFF;
    return colour | (channelAverage(argb) << 24);
}

void applyAlpha(uint8_t* bits, int width, int height, int pitch, int flags, bool hasAlpha) {
    for (int y = 0; y < height; ++y) {
        // Rows are addressed by pitch, because a row may hold more bytes than width * 4.
        auto* row = reinterpret_cast<uint32_t*>(bits + y * pitch);
        for (int x = 0; x < width; ++x) row[x] = alphaFor(row[x], flags, hasAlpha);
    }
}

} // namespace

std::shared_ptr<PixelSurface> loadSurface(const std::string& name, int flags,
                                          const SurfaceSettings& settings) {
    const std::optional<DecodedImage> image = readImageFile(resolveFileName(name));
    if (!image) return nullptr;
    const int width = image->width;
    const int height = image->height;
    std::shared_ptr<PixelSurface> wrapper =
        PixelSurface::wrap(width, height, image->pitch, surface_formats::a8r8g8b8, image->bits);
    if (!wrapper) return nullptr;

    // This rewrites alpha in the decoded bits that the wrapper was made from, before they are
    // copied out.
    applyAlpha(image->bits, width, height, image->pitch, flags, image->hasAlpha);

    std::shared_ptr<PixelSurface> result = createSurface(width, height, flags, settings);
    if (!result) return nullptr;
    int fittedWidth = width;
    int fittedHeight = height;
    // createSurface fits a texture's size with the same call and caps, so the copy fills the whole
    // texture and scales to it; with no caps, 300x200 becomes 256x256.
    if (flags & canvasTexture) adjustTextureSize(fittedWidth, fittedHeight, settings.textureCaps);
    // The decoder keeps rows bottom-up: walk them upward from the last.
    copySurface(*result, 0, 0, fittedWidth, fittedHeight, *wrapper, 0, height - 1, width, -height);
    return result;
}
