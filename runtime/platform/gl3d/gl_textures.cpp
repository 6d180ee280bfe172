/*
 * Keeps one GL texture per surface, hung on the surface as its device copy. prepare creates the
 * texture on first use, or when the copy belongs to another GlTextures. It re-uploads every face
 * and mip level when the surface's summed change counts differ from those recorded at the last
 * upload. alive_ is both the set's identity and its lifetime token: textures hold only a weak
 * reference, and delete their GL name only while the set lives. prepare selects the given unit
 * before an upload, and upload leaves the texture bound there.
 */
#include "platform/gl3d/gl_textures.h"

#include "platform/gl3d/gl_api.h"

namespace {

// The internal format and the format/type pair passed to glTexImage2D.
struct UploadFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

// How GL reads each texture format as it lies in memory (little-endian words).
bool uploadFormatOf(const SurfaceFormat& format, UploadFormat& out) {
    namespace f = surface_formats;
    // A word 0xAARRGGBB lies in memory as bytes B, G, R, A, hence GL_BGRA with unsigned bytes. An
    // unlisted format returns false with out untouched.
    if (format == f::a8r8g8b8)
        out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    else if (format == f::x8r8g8b8)
        out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
    else if (format == f::r8g8b8)
        out = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
    else if (format == f::r5g6b5)
        out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    else if (format == f::a1r5g5b5)
        out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    else if (format == f::x1r5g5b5)
        out = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    else if (format == f::a4r4g4b4)
        out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    else
        return false;
    return true;
}

// Six faces for a cube map, else the surface is its own single face.
int faceCount(const PixelSurface& surface) { return (surface.caps() & surfaceCubeMap) ? 6 : 1; }

// For a surface that is not a cube map, any index gives the surface itself.
PixelSurface* face(PixelSurface& surface, int index) {
    return faceCount(surface) == 6 ? surface.cubeFace(static_cast<CubeFace>(index)) : &surface;
}

// A change to any face raises the sum, which prepare compares with texture.version.
unsigned versionOf(PixelSurface& surface) {
    unsigned sum = 0;
    for (int i = 0; i < faceCount(surface); ++i) sum += face(surface, i)->changeCount();
    return sum;
}

// Rows as the surface lays them out: GL's default 4-byte alignment matches surfaces
// made here; others give their length in pixels.
bool setUnpackRows(const PixelSurface& level) {
    // Example: width 3 at 3 bytes gives 9 bytes, padded to 12. Pitch 12 keeps the defaults, and
    // pitch 20 at 4 bytes a pixel gives a row length of 5.
    const int bytes = level.format().bytesPerPixel();
    const int packed = (level.width() * bytes + 3) & ~3;
    if (level.pitch() == packed) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return true;
    }
    // A pitch that is not a whole number of pixels cannot be given as a row length, so that level
    // is skipped.
    if (level.pitch() % bytes) return false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, level.pitch() / bytes);
    return true;
}

void upload(PixelSurface& surface, GlTexture& texture, const UploadFormat& format) {
    glBindTexture(texture.target, texture.name);
    int levels = 0;
    for (int i = 0; i < faceCount(surface); ++i) {
        const GLenum faceTarget = texture.target == GL_TEXTURE_CUBE_MAP
                                      ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + i
                                      : GL_TEXTURE_2D;
        // Reset per face, so the final count is the last face's.
        levels = 0;
        for (PixelSurface* level = face(surface, i); level;
             level = level->mipSublevel(), ++levels) {
            LockedBits bits;
            if (!level->lock(bits)) continue;
            if (setUnpackRows(*level))
                glTexImage2D(faceTarget, levels, format.internalFormat, level->width(),
                             level->height(), 0, format.format, format.type, bits.bits);
            level->unlock();
        }
    }
    // Restores GL's defaults for uploads made elsewhere.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(texture.target, GL_TEXTURE_BASE_LEVEL, 0);
    // With one level, MAX_LEVEL is 0, so the texture is complete without mipmaps.
    glTexParameteri(texture.target, GL_TEXTURE_MAX_LEVEL, levels - 1);
    texture.mipmapped = levels > 1;
    texture.version = versionOf(surface);
}

} // namespace

GlTexture::GlTexture(std::weak_ptr<const int> owner, unsigned target)
    : owner(std::move(owner)), target(target) {
    // The name comes from the GL context current at construction.
    glGenTextures(1, &name);
}

GlTexture::~GlTexture() {
    // Once the owning set is gone, its context went with it, so there is no name to delete.
    if (!owner.expired()) glDeleteTextures(1, &name);
}

const GlTexture* GlTextures::prepare(PixelSurface& surface, int unit) {
    UploadFormat format;
    if (!uploadFormatOf(surface.format(), format)) return nullptr;
    auto* texture = dynamic_cast<GlTexture*>(surface.deviceCopy());
    // lock() gives null for a destroyed set, and another pointer for a different live set; both
    // get a fresh texture. setDeviceCopy then drops the old copy.
    if (!texture || texture->owner.lock() != alive_) {
        const GLenum target = faceCount(surface) == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        auto fresh = std::make_unique<GlTexture>(alive_, target);
        // Counted so that applyStages invalidates its record of applied units.
        ++created_;
        texture = fresh.get();
        surface.setDeviceCopy(std::move(fresh));
    } else if (texture->version == versionOf(surface)) {
        return texture;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    upload(surface, *texture, format);
    return texture;
}
