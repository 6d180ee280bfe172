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

// The display's formats (a movie's canvas has the display's format), with the format the
// scaler writes for each, by FFmpeg's names for the same bytes in memory: pixels are stored
// little-endian, so x8r8g8b8 reads blue, green, red, unused. The scaler's own 5-6-5 pixels
// are wrong: from RGB pictures it mixes each pixel with its neighbours at colour edges, and
// pictures one pixel wide come out washed out towards grey. Its 32-bit pixels are right, so
// 5-6-5 surfaces get those, packed here.
struct FormatPair {
    SurfaceFormat surface;
    AVPixelFormat scaled;
};

constexpr FormatPair formatPairs[] = {
    {surface_formats::x8r8g8b8, AV_PIX_FMT_BGR0},
    {surface_formats::r8g8b8, AV_PIX_FMT_BGR24},
    {surface_formats::r5g6b5, AV_PIX_FMT_BGR0},
};

AVPixelFormat scaledFormatOf(const SurfaceFormat& format) {
    for (const FormatPair& pair : formatPairs)
        if (pair.surface == format) return pair.scaled;
    return AV_PIX_FMT_NONE;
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

void copyRows(const uint8_t* from, int fromPitch, uint8_t* to, int toPitch, int rowBytes,
              int height) {
    for (int y = 0; y < height; ++y, from += fromPitch, to += toPitch)
        std::memcpy(to, from, rowBytes);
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
    const AVPixelFormat scaled = scaledFormatOf(surface.format());
    const SurfaceRect bounds = surface.bounds();
    if (scaled == AV_PIX_FMT_NONE || rect.empty() || rect.left < 0 || rect.top < 0 ||
        rect.right > bounds.right || rect.bottom > bounds.bottom)
        return false;
    const int width = rect.width(), height = rect.height();
    // Pictures may change their size or layout along the file, and the rectangle from one
    // picture to the next: the cached converter is made again when they do.
    converter_ = sws_getCachedContext(converter_, frame_->width, frame_->height,
                                      static_cast<AVPixelFormat>(frame_->format), width, height,
                                      scaled, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const int scaledBytes = scaled == AV_PIX_FMT_BGR24 ? 3 : 4;
    uint8_t* rows = scaledRows_.reserve(width, height, scaledBytes);
    if (!converter_ || !rows) return false;
    int rowsPitch = scaledRows_.pitch();
    sws_scale(converter_, frame_->data, frame_->linesize, 0, frame_->height, &rows, &rowsPitch);

    LockedBits bits;
    if (!surface.lock(bits)) return false;
    const int bytesPerPixel = surface.format().bytesPerPixel();
    uint8_t* corner = bits.bits + rect.top * bits.pitch + rect.left * bytesPerPixel;
    if (surface.format() == surface_formats::r5g6b5)
        packRows565(rows, rowsPitch, corner, bits.pitch, width, height);
    else
        copyRows(rows, rowsPitch, corner, bits.pitch, width * bytesPerPixel, height);
    surface.unlock();
    return true;
}
