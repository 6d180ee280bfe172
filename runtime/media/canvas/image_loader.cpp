#include "media/canvas/image_loader.h"

#include "media/canvas/canvas_flags.h"
#include "media/canvas/surface_copy.h"
#include "media/canvas/surface_creation.h"
#include "media/canvas/texture_size.h"

#include <FreeImage.h>

#include <filesystem>

namespace {

// The decoded picture, unloaded when it goes.
class Bitmap {
public:
    explicit Bitmap(FIBITMAP* bitmap) : bitmap_(bitmap) {}
    ~Bitmap() {
        if (bitmap_) FreeImage_Unload(bitmap_);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    FIBITMAP* get() const { return bitmap_; }
    void replace(FIBITMAP* other) {
        FreeImage_Unload(bitmap_);
        bitmap_ = other;
    }

private:
    FIBITMAP* bitmap_;
};

bool isRegularFile(const std::string& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

// Content first; else the text after the first "." of the name, so "a.b.png" is looked
// up as "b.png".
FREE_IMAGE_FORMAT fileType(const std::string& file) {
    FREE_IMAGE_FORMAT type = FreeImage_GetFileType(file.c_str(), static_cast<int>(file.size()));
    if (type != FIF_UNKNOWN) return type;
    const size_t dot = file.find('.');
    if (dot == std::string::npos) return FIF_UNKNOWN;
    return FreeImage_GetFIFFromFilename(file.substr(dot + 1).c_str());
}

uint32_t channelAverage(uint32_t argb) {
    return (((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / 3;
}

uint32_t alphaFor(uint32_t argb, int flags, bool hasAlpha) {
    if (!(flags & canvasAlpha)) return argb | 0xFF000000;
    if (flags & canvasMasked) return (argb & 0x00FFFFFF) | ((argb & 0x00FFFFFF) ? 0xFF000000 : 0);
    if (hasAlpha) return argb;
    const uint32_t colour = (flags & canvasColor) ? (argb & 0x00FFFFFF) : 0x00FFFFFF;
    return colour | (channelAverage(argb) << 24);
}

void applyAlpha(uint8_t* bits, int width, int height, int pitch, int flags, bool hasAlpha) {
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + y * pitch);
        for (int x = 0; x < width; ++x) row[x] = alphaFor(row[x], flags, hasAlpha);
    }
}

} // namespace

std::shared_ptr<Surface> loadSurface(const std::string& file, int flags,
                                     const SurfaceSettings& settings) {
    if (!isRegularFile(file)) return nullptr;
    FreeImage_Initialise(FALSE);
    const FREE_IMAGE_FORMAT type = fileType(file);
    if (type == FIF_UNKNOWN) return nullptr;

    Bitmap bitmap(FreeImage_Load(type, file.c_str(), 0));
    if (!bitmap.get()) return nullptr;
    const bool hasAlpha =
        FreeImage_GetBPP(bitmap.get()) == 32 || FreeImage_IsTransparent(bitmap.get());
    if (FIBITMAP* converted = FreeImage_ConvertTo32Bits(bitmap.get())) bitmap.replace(converted);

    const int width = static_cast<int>(FreeImage_GetWidth(bitmap.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap.get()));
    const int pitch = static_cast<int>(FreeImage_GetPitch(bitmap.get()));
    uint8_t* bits = FreeImage_GetBits(bitmap.get());
    // Anything but a 32-bit standard bitmap here means the conversion failed (float and
    // integer images also report 32 bits): the pixels cannot be read as colours.
    if (FreeImage_GetImageType(bitmap.get()) != FIT_BITMAP || FreeImage_GetBPP(bitmap.get()) != 32)
        return nullptr;
    std::shared_ptr<Surface> wrapper =
        Surface::wrap(width, height, pitch, surface_formats::a8r8g8b8, bits);
    if (!wrapper) return nullptr;

    applyAlpha(bits, width, height, pitch, flags, hasAlpha);

    std::shared_ptr<Surface> result = createSurface(width, height, flags, settings);
    if (!result) return nullptr;
    int fittedWidth = width;
    int fittedHeight = height;
    if (flags & canvasTexture) adjustTextureSize(fittedWidth, fittedHeight, settings.textureCaps);
    // FreeImage keeps rows bottom-up: walk them upward from the last.
    copySurface(*result, 0, 0, fittedWidth, fittedHeight, *wrapper, 0, height - 1, width, -height);
    return result;
}
