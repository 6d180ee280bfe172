#pragma once

#include "platform/gl3d/device_types.h"
#include "scene3d/materials/cached_texture.h"

#include <string>

class gxCanvas;
struct TextureRep;

// What a texture handle of the program stands for: frames shared through the texture
// cache, plus this texture's own drawing settings (texture blend, coordinate set, and
// the scale, rotation and position that make its texture matrix). Copies share one
// representation; the last copy to go releases the frames. A null texture (no
// representation) has no frames: its queries give 0 or null and its setters do nothing.
class Texture {
public:
    Texture() = default;
    // Loaded from a file: the filters' flags are added, and the texture surface flag.
    // A file that cannot be loaded gives a texture without frames.
    Texture(const std::string& file, int flags);
    // The same with a frame layout (see CachedTexture).
    Texture(const std::string& file, int flags, int frameWidth, int frameHeight, int firstFrame,
            int frameCount);
    // frameCount blank frames, fewer when a canvas cannot be made; no filters.
    Texture(int width, int height, int flags, int frameCount);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    ~Texture();

    void setScale(float u, float v);
    void setRotation(float radians);
    void setPosition(float u, float v);
    void setBlend(int blend);   // a layer blend, 0 to 5
    void setCoords(int coords); // coordinate set 0 or 1

    // Null outside the frames.
    gxCanvas* getCanvas(int frame) const;
    int getFrameCount() const;
    // The flags of frame 0; 0 without frames.
    int getFlags() const;
    // With an alpha channel and not masked.
    bool isTransparent() const;
    int getBlend() const;
    int getCoords() const;
    CachedTexture getCachedTexture() const;
    // Null until a scale, rotation or position is set. The matrix belongs to the
    // representation: every copy of this texture gives the same address. Drawn with two
    // coordinates, u' = u m00 + v m10 + m20 and v' = u m01 + v m11 + m21.
    const DeviceMatrix* getMatrix() const;

private:
    void release();

    TextureRep* rep_ = nullptr;
};
