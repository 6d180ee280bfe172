#pragma once

#include <string>
#include <vector>

class gxCanvas;
struct CachedTextureEntry;

// The frames of a texture, shared by every texture loaded from the same file with the
// same flags and frame layout. A handle counts a reference to its entry; the last one
// frees the entry's canvases. Entries loaded from files stay findable in one cache
// while referenced; created entries are never shared.
class CachedTexture {
public:
    // The null handle.
    CachedTexture() = default;
    // The entry of a file, found in the cache or loaded. With frameCount frames of
    // frameWidth x frameHeight from firstFrame on (the frames of the image counted left
    // to right, top to bottom) when the layout is given (all positive, firstFrame from
    // 0); with six faces cut from a strip when flags ask for a cube map; else the whole
    // image as one frame. An image that cannot be loaded or cut gives an entry without
    // frames.
    CachedTexture(const std::string& file, int flags, int frameWidth, int frameHeight,
                  int firstFrame, int frameCount);
    // A new entry of frameCount blank canvases; fewer when one cannot be made.
    CachedTexture(int width, int height, int flags, int frameCount);
    CachedTexture(const CachedTexture& other);
    CachedTexture& operator=(const CachedTexture& other);
    ~CachedTexture();

    // The cache key, the file's lower-cased path: empty for created entries and the
    // null handle.
    std::string getName() const;
    const std::vector<gxCanvas*>& getFrames() const;

    // Live entries, loaded and created.
    static int activeCount();

private:
    using Entry = CachedTextureEntry;

    static Entry* find(const std::string& key, int flags, int frameWidth, int frameHeight,
                       int firstFrame, int frameCount);
    static Entry* loadEntry(const std::string& key, const std::string& path, int flags,
                            int frameWidth, int frameHeight, int firstFrame, int frameCount);
    static void freeEntry(Entry* entry);
    void release();

    Entry* entry_ = nullptr;
};
