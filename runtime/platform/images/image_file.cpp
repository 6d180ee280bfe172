#include "platform/images/image_file.h"

#include "platform/files/file_buffer.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The bytes of a file as a decoder reads them through FreeImage, followed by up to
// fillerLength bytes of one value as though the file went on. Seeks from the end and the
// size the decoder asks for are the file's own.
struct PaddedFile {
    const std::vector<uint8_t>& bytes;
    uint8_t filler;
    long long fillerLength;
    long long position = 0;
    bool fillerRead = false;
};

// More than any decoder reads ahead of what it needs.
constexpr long long readAheadFiller = 1 << 20;

PaddedFile& fileOf(fi_handle handle) { return *static_cast<PaddedFile*>(handle); }

unsigned DLL_CALLCONV readProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    PaddedFile& file = fileOf(handle);
    if (size == 0) return 0;
    const long long length = static_cast<long long>(file.bytes.size());
    const long long wanted = static_cast<long long>(size) * count;
    const long long available = std::max(0LL, length + file.fillerLength - file.position);
    const long long items = std::min(wanted, available) / size;
    auto* out = static_cast<uint8_t*>(buffer);
    const long long end = file.position + items * size;
    const long long fromFile = std::max(0LL, std::min(end, length) - file.position);
    if (fromFile > 0) std::memcpy(out, file.bytes.data() + file.position, fromFile);
    if (end > length) {
        const long long fillerStart = std::max(file.position, length);
        std::memset(out + (fillerStart - file.position), file.filler, end - fillerStart);
        file.fillerRead = true;
    }
    file.position = end;
    return static_cast<unsigned>(items);
}

unsigned DLL_CALLCONV writeProc(void*, unsigned, unsigned, fi_handle) { return 0; }

int DLL_CALLCONV seekProc(fi_handle handle, long offset, int origin) {
    PaddedFile& file = fileOf(handle);
    long long base = 0;
    if (origin == SEEK_CUR) base = file.position;
    if (origin == SEEK_END) base = static_cast<long long>(file.bytes.size());
    if (base + offset < 0) return -1;
    file.position = base + offset;
    return 0;
}

long DLL_CALLCONV tellProc(fi_handle handle) { return static_cast<long>(fileOf(handle).position); }

FreeImageIO paddedIO = {readProc, writeProc, seekProc, tellProc};

// Only regular files: a folder, a pipe or a device is refused before a byte is read.
bool readWholeFile(const std::string& name, std::vector<uint8_t>& bytes) {
    std::unique_ptr<FileBuffer> file(FileBuffer::open(name, FileOpenMode::Read));
    if (!file) return false;
    const long long size = file->bytesRemaining();
    if (size < 0 || size > 0x7FFFFFFF) return false;
    bytes.resize(static_cast<size_t>(size));
    return file->sgetn(reinterpret_cast<char*>(bytes.data()), size) == size;
}

FREE_IMAGE_FORMAT fileType(const std::string& name, const std::vector<uint8_t>& bytes) {
    PaddedFile file{bytes, 0, 0};
    FREE_IMAGE_FORMAT type =
        FreeImage_GetFileTypeFromHandle(&paddedIO, &file, static_cast<int>(bytes.size()));
    if (type != FIF_UNKNOWN) return type;
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return FIF_UNKNOWN;
    return FreeImage_GetFIFFromFilename(name.substr(dot + 1).c_str());
}

std::shared_ptr<FIBITMAP> owned(FIBITMAP* bitmap) {
    return std::shared_ptr<FIBITMAP>(bitmap, [](FIBITMAP* b) {
        if (b) FreeImage_Unload(b);
    });
}

struct Decoded {
    std::shared_ptr<FIBITMAP> bitmap; // 32 bits a pixel
    bool hasAlpha = false;
    bool readPastEnd = false;
};

std::optional<Decoded> decode(FREE_IMAGE_FORMAT type, const std::vector<uint8_t>& bytes,
                              uint8_t filler) {
    PaddedFile file{bytes, filler, readAheadFiller};
    std::shared_ptr<FIBITMAP> bitmap = owned(FreeImage_LoadFromHandle(type, &paddedIO, &file, 0));
    if (!bitmap) return std::nullopt;
    Decoded decoded;
    decoded.readPastEnd = file.fillerRead;
    decoded.hasAlpha =
        FreeImage_GetBPP(bitmap.get()) == 32 || FreeImage_IsTransparent(bitmap.get());
    if (FIBITMAP* converted = FreeImage_ConvertTo32Bits(bitmap.get())) bitmap = owned(converted);
    // Anything but a 32-bit standard bitmap here means the conversion failed (float and
    // integer images also report 32 bits): the pixels cannot be read as colours.
    if (FreeImage_GetImageType(bitmap.get()) != FIT_BITMAP || FreeImage_GetBPP(bitmap.get()) != 32)
        return std::nullopt;
    decoded.bitmap = std::move(bitmap);
    return decoded;
}

bool samePixels(FIBITMAP* a, FIBITMAP* b) {
    const unsigned width = FreeImage_GetWidth(a);
    const unsigned height = FreeImage_GetHeight(a);
    if (FreeImage_GetWidth(b) != width || FreeImage_GetHeight(b) != height) return false;
    for (unsigned y = 0; y < height; ++y)
        if (std::memcmp(FreeImage_GetScanLine(a, y), FreeImage_GetScanLine(b, y), width * 4))
            return false;
    return true;
}

} // namespace

std::optional<DecodedImage> readImageFile(const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(file, bytes)) return std::nullopt;
    FreeImage_Initialise(FALSE);
    const FREE_IMAGE_FORMAT type = fileType(file, bytes);
    if (type == FIF_UNKNOWN) return std::nullopt;

    std::optional<Decoded> decoded = decode(type, bytes, 0x00);
    if (!decoded) return std::nullopt;
    // Several decoders fill what they could not read with whatever their buffers held
    // and report success. Reading beyond the end is also how block-wise readers finish a
    // complete file, so a file that was read past its end is decoded once more with
    // other bytes after it: a complete file decodes the same, a truncated one does not.
    if (decoded->readPastEnd) {
        const std::optional<Decoded> again = decode(type, bytes, 0xA5);
        if (!again || !samePixels(decoded->bitmap.get(), again->bitmap.get())) return std::nullopt;
    }

    DecodedImage image;
    FIBITMAP* bitmap = decoded->bitmap.get();
    image.hasAlpha = decoded->hasAlpha;
    image.width = static_cast<int>(FreeImage_GetWidth(bitmap));
    image.height = static_cast<int>(FreeImage_GetHeight(bitmap));
    image.pitch = static_cast<int>(FreeImage_GetPitch(bitmap));
    image.bits = FreeImage_GetBits(bitmap);
    image.owner = std::move(decoded->bitmap);
    return image;
}
