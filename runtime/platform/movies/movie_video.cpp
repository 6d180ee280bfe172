#include "platform/movies/movie_video.h"

#include "platform/movies/movie_input.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/cpu.h>
#include <libswscale/swscale.h>
}

namespace {

// The display's formats (a movie's canvas has the display's format), by FFmpeg's names for
// the same bytes in memory: pixels are stored little-endian, so x8r8g8b8 reads blue,
// green, red, unused.
struct FormatPair {
    SurfaceFormat surface;
    AVPixelFormat pixels;
};

constexpr FormatPair formatPairs[] = {
    {surface_formats::x8r8g8b8, AV_PIX_FMT_BGR0},
    {surface_formats::r8g8b8, AV_PIX_FMT_BGR24},
    {surface_formats::r5g6b5, AV_PIX_FMT_RGB565LE},
};

AVPixelFormat pixelFormatOf(const SurfaceFormat& format) {
    for (const FormatPair& pair : formatPairs)
        if (pair.surface == format) return pair.pixels;
    return AV_PIX_FMT_NONE;
}

// The scaler turns pictures one pixel wide into 5-6-5 pixels of the wrong colour (washed
// out towards grey), while its 32-bit pixels of them are right: such pictures are
// converted to 32 bits and packed here.
bool packedThrough32Bits(AVPixelFormat target, int frameWidth) {
    return target == AV_PIX_FMT_RGB565LE && frameWidth == 1;
}

// Blue, green, red, unused bytes into 5-6-5 pixels, each channel's top bits kept.
void packRows565(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, int width,
                 int height) {
    for (int y = 0; y < height; ++y, from += fromPitch, to += toPitch) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = from + 4 * x;
            const uint16_t packed =
                static_cast<uint16_t>((pixel[2] >> 3) << 11 | (pixel[1] >> 2) << 5 | pixel[0] >> 3);
            std::memcpy(to + 2 * x, &packed, 2);
        }
    }
}

} // namespace

std::unique_ptr<MovieVideo> MovieVideo::open(const std::string& hostPath) {
    std::unique_ptr<MovieVideo> video(new MovieVideo);
    video->input_ = MovieInput::open(hostPath);
    if (!video->input_) return nullptr;
    AVFormatContext* format = video->input_->format();
    const AVCodec* decoder = nullptr;
    video->stream_ = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (video->stream_ < 0) return nullptr;
    // The demuxer drops the other streams' packets: the sound decodes from its own input.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != video->stream_) format->streams[i]->discard = AVDISCARD_ALL;

    video->codec_ = avcodec_alloc_context3(decoder);
    video->packet_ = av_packet_alloc();
    video->frame_ = av_frame_alloc();
    if (!video->codec_ || !video->packet_ || !video->frame_ ||
        avcodec_parameters_to_context(video->codec_, format->streams[video->stream_]->codecpar) < 0)
        return nullptr;
    // Decoding takes most of a movie's time: the decoder spreads it over the cores this
    // process may use (its pictures come out the same, a few packets later), up to four,
    // each of which keeps pictures of its own in a 32-bit address space.
    video->codec_->thread_count = std::min(av_cpu_count(), 4);
    if (avcodec_open2(video->codec_, decoder, nullptr) < 0) return nullptr;
    video->width_ = video->codec_->width;
    video->height_ = video->codec_->height;
    if (video->width_ <= 0 || video->height_ <= 0) return nullptr;
    return video;
}

MovieVideo::~MovieVideo() {
    sws_freeContext(converter_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
}

bool MovieVideo::decodeNextFrame(PixelSurface& surface, const SurfaceRect& rect) {
    return decodeNext() && convertInto(surface, rect);
}

bool MovieVideo::decodeNext() {
    av_frame_unref(frame_);
    for (;;) {
        const int received = avcodec_receive_frame(codec_, frame_);
        if (received == 0) return true;
        // The end of the drained decoder, or an error it cannot go on from.
        if (received != AVERROR(EAGAIN) || draining_) return false;
        if (av_read_frame(input_->format(), packet_) < 0) {
            avcodec_send_packet(codec_, nullptr); // the end or a failed read: drain
            draining_ = true;
            continue;
        }
        // A damaged packet is skipped; the pictures go on with the next one.
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
        av_packet_unref(packet_);
    }
}

bool MovieVideo::convertInto(PixelSurface& surface, const SurfaceRect& rect) {
    const AVPixelFormat target = pixelFormatOf(surface.format());
    const SurfaceRect bounds = surface.bounds();
    if (target == AV_PIX_FMT_NONE || rect.empty() || rect.left < 0 || rect.top < 0 ||
        rect.right > bounds.right || rect.bottom > bounds.bottom)
        return false;
    const bool through32Bits = packedThrough32Bits(target, frame_->width);
    // Pictures may change their size or layout along the file, and the rectangle from one
    // picture to the next: the cached converter is made again when they do.
    converter_ = sws_getCachedContext(converter_, frame_->width, frame_->height,
                                      static_cast<AVPixelFormat>(frame_->format), rect.width(),
                                      rect.height(), through32Bits ? AV_PIX_FMT_BGR0 : target,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
    LockedBits bits;
    if (!converter_ || !surface.lock(bits)) return false;
    uint8_t* corner =
        bits.bits + rect.top * bits.pitch + rect.left * surface.format().bytesPerPixel();
    if (through32Bits)
        packThrough32Bits(rect, corner, bits.pitch);
    else
        sws_scale(converter_, frame_->data, frame_->linesize, 0, frame_->height, &corner,
                  &bits.pitch);
    surface.unlock();
    return true;
}

void MovieVideo::packThrough32Bits(const SurfaceRect& rect, uint8_t* corner, int pitch) {
    // The scaler's vector code may write a few pixels past the last row's end: a margin
    // after the rows takes them.
    constexpr size_t margin = 64;
    int widePitch = rect.width() * 4;
    wideRows_.resize(static_cast<size_t>(widePitch) * rect.height() + margin);
    uint8_t* wide = wideRows_.data();
    sws_scale(converter_, frame_->data, frame_->linesize, 0, frame_->height, &wide, &widePitch);
    packRows565(wide, widePitch, corner, pitch, rect.width(), rect.height());
}
