/*
 * Pixel surfaces held in memory. create checks a request and a size limit, then build takes
 * pitch-aligned storage for one face and, for mipmapped surfaces, a chain of half-size sublevels;
 * a cube map's root also holds five more faces. wrap puts a surface over pixels the caller owns.
 * lock, unlock, fill, blit and flip each advance a change count, which the keyed-runs cache
 * compares to decide whether runs found earlier still describe the pixels. blit picks between a
 * row move, a plain or keyed block copy (by runs where the cache has them) and a stretched copy by
 * picked columns and rows.
 */
#include "platform/surface/surface.h"

#include "platform/surface/pixel_rows.h"
#include "platform/surface/surface_memory.h"

#include <cstring>
#include <new>

namespace {

// A 32-bit process cannot hold much more; larger requests fail like any other.
constexpr long long maxSurfaceBytes = 256LL * 1024 * 1024;

// Only these depths are stored; create and wrap refuse every other.
bool storable(const SurfaceFormat& format) {
    switch (format.depth) {
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
    }
}

// Row bytes rounded up to a multiple of four: width 3 at 3 bytes gives (9 + 3) & ~3 = 12.
int pitchFor(int width, const SurfaceFormat& format) {
    return (width * format.bytesPerPixel() + 3) & ~3;
}

// Rectangles are half-open, so two that only share an edge (a.right == b.left) do not overlap.
bool overlap(const SurfaceRect& a, const SurfaceRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// bits_ and storage_ are left for build or wrap to set.
PixelSurface::PixelSurface(int width, int height, int pitch, const SurfaceFormat& format,
                           unsigned caps)
    : width_(width), height_(height), pitch_(pitch), format_(format), caps_(caps) {}

PixelSurface::~PixelSurface() = default;

// The block goes back with the byte count it was taken with.
void PixelSurface::GiveBackStorage::operator()(uint8_t* bits) const {
    giveBackSurfaceMemory(bits, bytes);
}

std::unique_ptr<PixelSurface> PixelSurface::build(int width, int height,
                                                  const SurfaceFormat& format, unsigned caps) {
    const int pitch = pitchFor(width, format);
    std::unique_ptr<PixelSurface> surface(new PixelSurface(width, height, pitch, format, caps));
    const size_t bytes = static_cast<size_t>(pitch) * height;
    surface->storage_ = {takeSurfaceMemory(bytes), GiveBackStorage{bytes}};
    // The throw reaches create's catch; whatever was built so far is freed by its owning pointers.
    if (!surface->storage_) throw std::bad_alloc();
    surface->bits_ = surface->storage_.get();
    // Each sublevel halves the sides that exceed one: 5 x 3 gives 2 x 1, then 1 x 1, where the
    // chain stops. Sublevels drop the cube bit, as faces are only added to a root.
    if ((caps & surfaceMipmapped) && (width > 1 || height > 1)) {
        const int lowerWidth = width > 1 ? width / 2 : 1;
        const int lowerHeight = height > 1 ? height / 2 : 1;
        surface->sublevel_ = build(lowerWidth, lowerHeight, format, caps & ~surfaceCubeMap);
    }
    return surface;
}

std::shared_ptr<PixelSurface> PixelSurface::create(const SurfaceRequest& request) {
    if (request.width <= 0 || request.height <= 0 || !storable(request.format)) return nullptr;
    // Sizes are refused before the pitch is computed, so that it cannot overflow.
    if (request.width > 65535 || request.height > 65535) return nullptr;
    // The estimate counts a mip chain even for a surface without one, so it only ever overstates:
    // 4096 x 4096 at 4 bytes is 64 MiB, about 85 MiB with the third, but as a cube map 512 MiB,
    // which is refused.
    const long long faces = (request.caps & surfaceCubeMap) ? 6 : 1;
    // A full mip chain adds less than a third again.
    const long long bytes = static_cast<long long>(pitchFor(request.width, request.format)) *
                            request.height * faces * 4 / 3;
    if (bytes > maxSurfaceBytes) return nullptr;
    try {
        std::shared_ptr<PixelSurface> root =
            build(request.width, request.height, request.format, request.caps);
        // Every face keeps the root's caps, so each gets its own mip chain; only the root has
        // faces of its own to hand out.
        if (request.caps & surfaceCubeMap) {
            for (int face = 1; face < 6; ++face)
                root->otherFaces_.push_back(
                    build(request.width, request.height, request.format, request.caps));
        }
        return root;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Such a surface has no storage_: flip refuses it, keyedRuns never caches its runs, and nothing
// here frees its pixels. Its caps allow no mip chain or cube faces.
std::shared_ptr<PixelSurface> PixelSurface::wrap(int width, int height, int pitch,
                                                 const SurfaceFormat& format, void* bits) {
    if (width <= 0 || height <= 0 || !bits || !storable(format) ||
        pitch < width * format.bytesPerPixel())
        return nullptr;
    std::shared_ptr<PixelSurface> surface(
        new PixelSurface(width, height, pitch, format, surfaceSystemMemory));
    surface->bits_ = static_cast<uint8_t*>(bits);
    return surface;
}

PixelSurface* PixelSurface::cubeFace(CubeFace face) {
    // Only a cube map's root has other faces; the rest are found by the face's value minus one.
    if (!(caps_ & surfaceCubeMap) || otherFaces_.empty()) return nullptr;
    if (face == CubeFace::PositiveX) return this;
    return otherFaces_[static_cast<int>(face) - 1].get();
}

// Locks nest. Counting a change here and again on unlock makes any writes through the bits drop
// runs found before them.
bool PixelSurface::lock(LockedBits& out) {
    ++lockCount_;
    ++changes_;
    out.bits = bits_;
    out.pitch = pitch_;
    return true;
}

void PixelSurface::unlock() {
    // An unlock without a lock leaves the count at zero.
    if (lockCount_ > 0) --lockCount_;
    ++changes_;
}

// Only the pixels change hands: sublevels, faces and depth buffers stay. Surfaces that wrap
// foreign pixels have no storage_ and are refused.
bool PixelSurface::flip(PixelSurface& back) {
    if (lockCount_ || back.lockCount_ || width_ != back.width_ || height_ != back.height_ ||
        pitch_ != back.pitch_ || format_ != back.format_ || !storage_ || !back.storage_)
        return false;
    storage_.swap(back.storage_);
    ++changes_;
    ++back.changes_;
    bits_ = storage_.get();
    back.bits_ = back.storage_.get();
    return true;
}

bool PixelSurface::contains(const SurfaceRect& rect) const {
    // An empty rectangle is refused; right and bottom lie one past the last pixel.
    return !rect.empty() && rect.left >= 0 && rect.top >= 0 && rect.right <= width_ &&
           rect.bottom <= height_;
}

bool PixelSurface::fill(const SurfaceRect& rect, uint32_t pixel) {
    // Depth buffers take no fills or blits.
    if (format_.depthBuffer || !contains(rect)) return false;
    ++changes_;
    pixelRowOps(format_.bytesPerPixel())
        ->fillBlock(address(rect.left, rect.top), pitch_, rect.width(), rect.height(), pixel);
    return true;
}

bool PixelSurface::blit(const SurfaceRect& destRect, PixelSurface& source,
                        const SurfaceRect& sourceRect, const uint32_t* sourceKey) {
    if (format_.depthBuffer || source.format_ != format_ || !contains(destRect) ||
        !source.contains(sourceRect))
        return false;
    ++changes_;
    const int bytes = format_.bytesPerPixel();
    const int sourceWidth = sourceRect.width();
    const int sourceHeight = sourceRect.height();
    const int destWidth = destRect.width();
    const int destHeight = destRect.height();
    const bool stretched = destWidth != sourceWidth || destHeight != sourceHeight;
    // Only a blit within one surface can overlap.
    const bool overlapping = &source == this && overlap(destRect, sourceRect);
    // An overlapping copy of the same size and without a key can move the pixels in place.
    if (overlapping && !stretched && !sourceKey) {
        moveRows(destRect, sourceRect);
        return true;
    }

    // Any other copy within one surface reads from a snapshot of the source.
    std::vector<uint8_t> snapshot;
    const uint8_t* sourceBits = source.address(sourceRect.left, sourceRect.top);
    int sourcePitch = source.pitch_;
    if (overlapping) {
        // The snapshot packs rows tightly, so its pitch is the copy's row bytes.
        sourcePitch = sourceWidth * bytes;
        snapshot.resize(static_cast<size_t>(sourcePitch) * sourceHeight);
        for (int row = 0; row < sourceHeight; ++row)
            std::memcpy(&snapshot[row * sourcePitch], sourceBits + row * source.pitch_,
                        sourcePitch);
        sourceBits = snapshot.data();
    }

    const PixelRowOps& ops = *pixelRowOps(bytes);
    // The format decides which bits the key compares; without a key the value is never used.
    const PixelKey key{sourceKey ? *sourceKey : 0, format_.keyBits()};
    if (!stretched) {
        const BlockCopy copy{address(destRect.left, destRect.top),
                             pitch_,
                             sourceBits,
                             sourcePitch,
                             destWidth,
                             destHeight};
        // Runs describe the source surface's own pixels, so they are used only when reading those
        // directly (not a snapshot), and only for copies wide enough to repay the search; they are
        // addressed by the source rectangle's corner.
        const KeyedRuns* runs = sourceKey && !overlapping && destWidth >= KeyedRuns::narrowestCopy
                                    ? source.keyedRuns(key)
                                    : nullptr;
        if (runs)
            runs->copy(copy, sourceRect.left, sourceRect.top);
        else if (sourceKey)
            ops.copyKeyedBlock(copy, key);
        else
            ops.copyBlock(copy);
        return true;
    }

    // Each destination column takes the source column below its exact position: 3 source columns
    // over 5 give 0, 0, 1, 1, 2. The long product keeps 65535 x 65535 from overflowing.
    std::vector<int> columns(destWidth);
    for (int column = 0; column < destWidth; ++column)
        columns[column] = static_cast<int>(1LL * column * sourceWidth / destWidth);
    for (int row = 0; row < destHeight; ++row) {
        // Rows are picked the same way as columns.
        const int sourceRow = static_cast<int>(1LL * row * sourceHeight / destHeight);
        const uint8_t* from = sourceBits + sourceRow * sourcePitch;
        uint8_t* to = address(destRect.left, destRect.top + row);
        if (sourceKey)
            ops.copyPickedKeyed(to, from, columns.data(), key, destWidth);
        else
            ops.copyPicked(to, from, columns.data(), destWidth);
    }
    return true;
}

// Pixels that can change without a change counted (those of a locked surface, or of one
// that wraps pixels owned elsewhere) are not summed up in runs.
const KeyedRuns* PixelSurface::keyedRuns(PixelKey key) {
    // The current change count goes to the cache, so any lock, fill, blit or flip since the last
    // call makes it start over, returning null until the same pixels are asked for again.
    if (lockCount_ || !storage_) return nullptr;
    return keyedRuns_.runsFor(changes_, key,
                              {bits_, pitch_, width_, height_, format_.bytesPerPixel()});
}

// Rows go in the order that reads every source row before it is overwritten.
void PixelSurface::moveRows(const SurfaceRect& destRect, const SurfaceRect& sourceRect) {
    const size_t rowBytes = static_cast<size_t>(destRect.width()) * format_.bytesPerPixel();
    const int height = destRect.height();
    // When the destination lies below the source, rows go bottom first: source top 0, destination
    // top 2, height 4 moves rows 3, 2, 1, 0. memmove covers rows that overlap sideways.
    const bool upward = destRect.top > sourceRect.top;
    for (int i = 0; i < height; ++i) {
        const int row = upward ? height - 1 - i : i;
        std::memmove(address(destRect.left, destRect.top + row),
                     address(sourceRect.left, sourceRect.top + row), rowBytes);
    }
}

bool PixelSurface::attachDepthBuffer(std::shared_ptr<PixelSurface> depth) {
    // A surface holds one depth buffer at a time, of its own size and a depth format; a second is
    // refused until detachDepthBuffer.
    if (!depth || !depth->format_.depthBuffer || depth_) return false;
    if (depth->width_ != width_ || depth->height_ != height_) return false;
    depth_ = std::move(depth);
    return true;
}

void PixelSurface::detachDepthBuffer() { depth_.reset(); }
