#include "scene3d/materials/cached_texture.h"

#include "core/files/path_names.h"
#include "core/strings/letter_case.h"
#include "media/canvas/canvas.h"
#include "media/canvas/canvas_flags.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "scene3d/materials/texture_filters.h"

#include <algorithm>
#include <set>

struct CachedTextureEntry {
    int references = 1;
    std::string name;
    int flags = 0;
    int frameWidth = 0, frameHeight = 0, firstFrame = 0;
    std::vector<gxCanvas*> frames;
};

namespace {

// Entries loaded from files, findable while referenced.
std::set<CachedTextureEntry*> cache;
int liveEntries = 0;

// The flags of the image that frames are cut from: its colour and alpha as the texture
// will have them, in plain memory at its own size.
constexpr int stagingFlags = canvasColor | canvasAlpha | canvasMasked | canvasSecondFormat;

// Six faces side by side, -X, +Z, +X, -Z, +Y, -Y; a width that is not six faces gives
// no frame.
void cutCubeFaces(gxGraphics* graphics, gxCanvas* image, int flags,
                  std::vector<gxCanvas*>& frames) {
    const int faceSize = image->getWidth() / 6;
    if (faceSize * 6 != image->getWidth()) return;
    gxCanvas* cube = graphics->createCanvas(faceSize, image->getHeight(), flags);
    if (!cube) return;
    for (int face = 0; face < 6; ++face) {
        cube->setCubeFace(face);
        graphics->copy(cube, 0, 0, cube->getWidth(), cube->getHeight(), image, face * faceSize, 0,
                       faceSize, image->getHeight());
    }
    cube->setCubeFace(1);
    frames.push_back(cube);
}

// count frames of width x height from frame first on, read across the rows of the
// image; a layout that runs past the image gives no frame.
void cutFrames(gxGraphics* graphics, gxCanvas* image, int flags, int width, int height, int first,
               int count, std::vector<gxCanvas*>& frames) {
    const int across = image->getWidth() / width;
    const long long available = static_cast<long long>(across) * (image->getHeight() / height);
    if (available < static_cast<long long>(first) + count) return;
    int x = width * (first % across);
    int y = height * (first / across);
    for (int frame = 0; frame < count; ++frame) {
        gxCanvas* canvas = graphics->createCanvas(width, height, flags);
        if (!canvas) return;
        graphics->copy(canvas, 0, 0, canvas->getWidth(), canvas->getHeight(), image, x, y, width,
                       height);
        frames.push_back(canvas);
        if (image->getWidth() < x + 2 * width) {
            x = 0;
            y += height;
        } else {
            x += width;
        }
    }
}

} // namespace

CachedTexture::CachedTexture(const std::string& file, int flags, int frameWidth, int frameHeight,
                             int firstFrame, int frameCount) {
    const std::string name = file.compare(0, 2, ".\\") == 0 ? file.substr(2) : file;

    // A loader's folder is tried first; what is not there comes from where the name says.
    const std::string& folder = getTexturePath();
    if (!folder.empty()) {
        const std::string path = folder + fileOfPath(name);
        const std::string key = lowerCase(path);
        entry_ = find(key, flags, frameWidth, frameHeight, firstFrame, frameCount);
        if (entry_) return;
        Entry* entry = loadEntry(key, path, flags, frameWidth, frameHeight, firstFrame, frameCount);
        if (!entry->frames.empty()) {
            cache.insert(entry);
            entry_ = entry;
            return;
        }
        freeEntry(entry);
    }

    const std::string path = fullPathName(name);
    const std::string key = lowerCase(path);
    entry_ = find(key, flags, frameWidth, frameHeight, firstFrame, frameCount);
    if (entry_) return;
    // Entered even without frames: the texture that asked releases it at once.
    entry_ = loadEntry(key, path, flags, frameWidth, frameHeight, firstFrame, frameCount);
    cache.insert(entry_);
}

CachedTexture::CachedTexture(int width, int height, int flags, int frameCount) : entry_(new Entry) {
    ++liveEntries;
    entry_->flags = flags;
    if (!gx_graphics) return;
    for (int frame = 0; frame < frameCount; ++frame) {
        gxCanvas* canvas = gx_graphics->createCanvas(width, height, flags);
        if (!canvas) break;
        entry_->frames.push_back(canvas);
    }
}

CachedTexture::CachedTexture(const CachedTexture& other) : entry_(other.entry_) {
    if (entry_) ++entry_->references;
}

CachedTexture& CachedTexture::operator=(const CachedTexture& other) {
    if (other.entry_) ++other.entry_->references;
    release();
    entry_ = other.entry_;
    return *this;
}

CachedTexture::~CachedTexture() { release(); }

std::string CachedTexture::getName() const { return entry_ ? entry_->name : std::string(); }

const std::vector<gxCanvas*>& CachedTexture::getFrames() const {
    static const std::vector<gxCanvas*> none;
    return entry_ ? entry_->frames : none;
}

int CachedTexture::activeCount() { return liveEntries; }

CachedTexture::Entry* CachedTexture::find(const std::string& key, int flags, int frameWidth,
                                          int frameHeight, int firstFrame, int frameCount) {
    for (Entry* entry : cache) {
        if (entry->name == key && entry->flags == flags && entry->frameWidth == frameWidth &&
            entry->frameHeight == frameHeight && entry->firstFrame == firstFrame &&
            static_cast<int>(entry->frames.size()) == frameCount) {
            ++entry->references;
            return entry;
        }
    }
    return nullptr;
}

// The key names the entry; the path, the same name in the case the program gave it, is
// what is opened (found without regard to case where it does not exist as given).
CachedTexture::Entry* CachedTexture::loadEntry(const std::string& key, const std::string& path,
                                               int flags, int frameWidth, int frameHeight,
                                               int firstFrame, int frameCount) {
    Entry* entry = new Entry{1, key, flags, frameWidth, frameHeight, firstFrame, {}};
    ++liveEntries;
    gxGraphics* graphics = gx_graphics;
    if (!graphics) return entry;

    const bool cube = flags & canvasCubeMap;
    const bool layout = frameWidth > 0 && frameHeight > 0 && firstFrame >= 0 && frameCount > 0;
    if (!cube && !layout) {
        if (gxCanvas* canvas = graphics->loadCanvas(path, flags)) entry->frames.push_back(canvas);
        return entry;
    }
    gxCanvas* image = graphics->loadCanvas(path, (flags & stagingFlags) | canvasSystemMemory);
    if (!image) return entry;
    if (cube)
        cutCubeFaces(graphics, image, flags, entry->frames);
    else
        cutFrames(graphics, image, flags, frameWidth, frameHeight, firstFrame, frameCount,
                  entry->frames);
    graphics->freeCanvas(image);
    return entry;
}

// Textures go before the graphics mode that made their canvases (the 3D world closes
// first), so the current graphics object is the one to give them back to. A frame that
// is the current buffer hands that role to the front buffer first, as an image frame
// does: drawing would otherwise go on into freed memory.
void CachedTexture::freeEntry(Entry* entry) {
    if (gx_graphics) {
        const auto& frames = entry->frames;
        if (std::find(frames.begin(), frames.end(), gx_canvas) != frames.end())
            setBuffer(gx_graphics->getFrontCanvas());
        for (gxCanvas* canvas : frames) gx_graphics->freeCanvas(canvas);
    }
    delete entry;
    --liveEntries;
}

void CachedTexture::release() {
    if (!entry_) return;
    if (--entry_->references == 0) {
        cache.erase(entry_);
        freeEntry(entry_);
    }
    entry_ = nullptr;
}
