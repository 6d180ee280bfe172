#pragma once

#include "platform/movies/scaler_rows.h"
#include "platform/surface/surface.h"

#include <cstdint>
#include <memory>
#include <string>

class MovieInput;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// The pictures of a movie file, decoded one at a time when asked and converted into a
// surface. Nothing here keeps time: whoever asks for frames sets the pace.
class MovieVideo {
public:
    // Null when the file does not open as a movie (see MovieInput) or holds no picture
    // stream that decodes.
    static std::unique_ptr<MovieVideo> open(const std::string& hostPath);
    ~MovieVideo();
    MovieVideo(const MovieVideo&) = delete;
    MovieVideo& operator=(const MovieVideo&) = delete;

    // The size of the pictures, as the file declares it.
    int width() const { return width_; }
    int height() const { return height_; }

    // Decodes the next picture and writes it over the rectangle of the surface, converted
    // to the surface's format and scaled to the rectangle's size. False once no picture is
    // left, and when the picture cannot go there (a rectangle that does not lie inside the
    // surface, a format pictures do not convert to): the picture is used up all the same.
    bool decodeNextFrame(PixelSurface& surface, const SurfaceRect& rect);

private:
    MovieVideo() = default;
    bool decodeNext();
    bool convertInto(PixelSurface& surface, const SurfaceRect& rect);

    std::unique_ptr<MovieInput> input_;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* converter_ = nullptr;
    ScalerRows scaledRows_; // the scaler's pixels on their way to the surface
    int stream_ = -1;
    int width_ = 0;
    int height_ = 0;
    bool draining_ = false; // the file is read to its end; the decoder gives what it holds
};
