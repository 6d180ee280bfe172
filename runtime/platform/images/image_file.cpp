#include "platform/images/image_file.h"

#include <FreeImage.h>

#include <filesystem>

namespace {

bool isRegularFile(const std::string& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

FREE_IMAGE_FORMAT fileType(const std::string& file) {
    FREE_IMAGE_FORMAT type = FreeImage_GetFileType(file.c_str(), static_cast<int>(file.size()));
    if (type != FIF_UNKNOWN) return type;
    const size_t dot = file.find('.');
    if (dot == std::string::npos) return FIF_UNKNOWN;
    return FreeImage_GetFIFFromFilename(file.substr(dot + 1).c_str());
}

std::shared_ptr<FIBITMAP> owned(FIBITMAP* bitmap) {
    return std::shared_ptr<FIBITMAP>(bitmap, [](FIBITMAP* b) {
        if (b) FreeImage_Unload(b);
    });
}

} // namespace

std::optional<DecodedImage> readImageFile(const std::string& file) {
    if (!isRegularFile(file)) return std::nullopt;
    FreeImage_Initialise(FALSE);
    const FREE_IMAGE_FORMAT type = fileType(file);
    if (type == FIF_UNKNOWN) return std::nullopt;

    std::shared_ptr<FIBITMAP> bitmap = owned(FreeImage_Load(type, file.c_str(), 0));
    if (!bitmap) return std::nullopt;
    DecodedImage image;
    image.hasAlpha = FreeImage_GetBPP(bitmap.get()) == 32 || FreeImage_IsTransparent(bitmap.get());
    if (FIBITMAP* converted = FreeImage_ConvertTo32Bits(bitmap.get())) bitmap = owned(converted);
    // Anything but a 32-bit standard bitmap here means the conversion failed (float and
    // integer images also report 32 bits): the pixels cannot be read as colours.
    if (FreeImage_GetImageType(bitmap.get()) != FIT_BITMAP || FreeImage_GetBPP(bitmap.get()) != 32)
        return std::nullopt;
    image.width = static_cast<int>(FreeImage_GetWidth(bitmap.get()));
    image.height = static_cast<int>(FreeImage_GetHeight(bitmap.get()));
    image.pitch = static_cast<int>(FreeImage_GetPitch(bitmap.get()));
    image.bits = FreeImage_GetBits(bitmap.get());
    image.owner = std::move(bitmap);
    return image;
}
