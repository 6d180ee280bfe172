#include "platform/sound/ffmpeg_feed.h"

#include "platform/sound/float_samples.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// A network source that sends nothing for this long has ended (microseconds).
constexpr const char* networkTimeout = "10000000";

void quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

int interruptRequested(void* cancelled) {
    return static_cast<std::atomic<bool>*>(cancelled)->load() ? 1 : 0;
}

} // namespace

// One open source with its decoder and its converter to 16-bit samples.
struct FfmpegDecoder {
    AVIOContext* file = nullptr; // a local file's own reader
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* converter = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int channelCount = 0;
    std::vector<float> converted; // the converter's output, before it becomes 16-bit
    std::vector<int16_t> pending; // converted samples not yet read
    size_t pendingAt = 0;
    bool draining = false; // the source is read to its end; the decoder gives what it holds
    bool finished = false;

    ~FfmpegDecoder() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&converter);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        avio_closep(&file);
    }

    static std::unique_ptr<FfmpegDecoder> open(const std::string& address, const char* protocols,
                                               std::atomic<bool>* cancelled);
    bool openInput(const std::string& address, const char* protocols, std::atomic<bool>* cancelled);
    bool openCodec();
    bool openConverter();
    // Converts a frame (or, with null, what the converter still holds) into pending.
    void convert(const AVFrame* source);
    // Refills pending; false at the end of the sound.
    bool decodeMore();
};

std::unique_ptr<FfmpegDecoder> FfmpegDecoder::open(const std::string& address,
                                                   const char* protocols,
                                                   std::atomic<bool>* cancelled) {
    auto decoder = std::make_unique<FfmpegDecoder>();
    decoder->packet = av_packet_alloc();
    decoder->frame = av_frame_alloc();
    if (!decoder->packet || !decoder->frame || !decoder->openInput(address, protocols, cancelled) ||
        !decoder->openCodec() || !decoder->openConverter())
        return nullptr;
    return decoder;
}

bool FfmpegDecoder::openInput(const std::string& address, const char* protocols,
                              std::atomic<bool>* cancelled) {
    format = avformat_alloc_context();
    if (!format) return false;
    format->interrupt_callback = {interruptRequested, cancelled};
    AVDictionary* options = nullptr;
    if (std::strcmp(protocols, "file") == 0) {
        // A local file is read through the file protocol by a reader of our own; what its
        // demuxer would open beside it (the parts of a list, a playlist's entries) gets no
        // protocol at all, so a sound file cannot make the engine read other files.
        av_dict_set(&options, "protocol_whitelist", protocols, 0);
        const int read = avio_open2(&file, address.c_str(), AVIO_FLAG_READ,
                                    &format->interrupt_callback, &options);
        av_dict_free(&options);
        if (read < 0) {
            avformat_free_context(format);
            format = nullptr;
            return false;
        }
        format->pb = file;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        av_dict_set(&options, "protocol_whitelist", "", 0);
    } else {
        av_dict_set(&options, "protocol_whitelist", protocols, 0);
        av_dict_set(&options, "rw_timeout", networkTimeout, 0);
    }
    const int opened = avformat_open_input(&format, address.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return false; // the context is freed by the failed open
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    return stream >= 0;
}

bool FfmpegDecoder::openCodec() {
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder) return false;
    codec = avcodec_alloc_context3(decoder);
    return codec && avcodec_parameters_to_context(codec, parameters) >= 0 &&
           avcodec_open2(codec, decoder, nullptr) >= 0 && codec->sample_rate > 0 &&
           codec->ch_layout.nb_channels > 0;
}

bool FfmpegDecoder::openConverter() {
    channelCount = codec->ch_layout.nb_channels == 1 ? 1 : 2;
    AVChannelLayout in{}, out{};
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, codec->ch_layout.nb_channels);
    else
        av_channel_layout_copy(&in, &codec->ch_layout);
    av_channel_layout_default(&out, channelCount);
    const bool made =
        swr_alloc_set_opts2(&converter, &out, AV_SAMPLE_FMT_FLT, codec->sample_rate, &in,
                            codec->sample_fmt, codec->sample_rate, 0, nullptr) >= 0 &&
        swr_init(converter) >= 0;
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    return made;
}

// Through floats, which become 16-bit as the samples of loaded sounds do: the converter's
// own conversion takes a float source's NaNs and infinities for full-scale negative samples.
void FfmpegDecoder::convert(const AVFrame* source) {
    const int inFrames = source ? source->nb_samples : 0;
    const int room = swr_get_out_samples(converter, inFrames);
    converted.resize(static_cast<size_t>(std::max(room, 0)) * channelCount);
    auto* out = reinterpret_cast<uint8_t*>(converted.data());
    const int made =
        room > 0
            ? swr_convert(converter, &out, room,
                          source ? const_cast<const uint8_t**>(source->extended_data) : nullptr,
                          inFrames)
            : 0;
    const auto end = converted.begin() + std::max(made, 0) * channelCount;
    pending.resize(static_cast<size_t>(end - converted.begin()));
    std::transform(converted.begin(), end, pending.begin(), sampleFromFloat);
    pendingAt = 0;
}

bool FfmpegDecoder::decodeMore() {
    while (!finished) {
        const int received = avcodec_receive_frame(codec, frame);
        if (received == 0) {
            convert(frame);
            av_frame_unref(frame);
            if (!pending.empty()) return true;
            continue;
        }
        if (received != AVERROR(EAGAIN) || draining) {
            finished = true; // drained, or the decoder cannot go on
            convert(nullptr);
            return !pending.empty();
        }
        if (av_read_frame(format, packet) < 0) {
            avcodec_send_packet(codec, nullptr); // the end or a failed read: drain
            draining = true;
            continue;
        }
        // A damaged packet is skipped; the sound goes on with the next one.
        if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
    }
    return false;
}

std::unique_ptr<FfmpegFeed> FfmpegFeed::open(const std::string& address, const char* protocols) {
    quietLibraries();
    std::unique_ptr<FfmpegFeed> feed(new FfmpegFeed(address, protocols));
    feed->decoder_ = FfmpegDecoder::open(address, protocols, &feed->cancelled_);
    if (!feed->decoder_) return nullptr;
    feed->rate_ = feed->decoder_->codec->sample_rate;
    feed->channelCount_ = feed->decoder_->channelCount;
    return feed;
}

FfmpegFeed::FfmpegFeed(std::string address, const char* protocols)
    : address_(std::move(address)), protocols_(protocols) {}

FfmpegFeed::~FfmpegFeed() = default;

int FfmpegFeed::read(int16_t* samples, int frames) {
    untouched_ = false;
    int done = 0;
    while (decoder_ && done < frames) {
        FfmpegDecoder& d = *decoder_;
        if (d.pendingAt == d.pending.size() && !d.decodeMore()) break;
        const size_t wanted = static_cast<size_t>(frames - done) * channelCount_;
        const size_t taken = std::min(wanted, d.pending.size() - d.pendingAt);
        std::memcpy(samples + static_cast<size_t>(done) * channelCount_,
                    d.pending.data() + d.pendingAt, taken * sizeof(int16_t));
        d.pendingAt += taken;
        done += static_cast<int>(taken / channelCount_);
    }
    return done;
}

bool FfmpegFeed::rewind() {
    if (untouched_) return decoder_ != nullptr;
    untouched_ = true;
    decoder_ = FfmpegDecoder::open(address_, protocols_, &cancelled_);
    // The queue was made for one format: a source that changed it cannot go on.
    if (decoder_ &&
        (decoder_->codec->sample_rate != rate_ || decoder_->channelCount != channelCount_))
        decoder_.reset();
    return decoder_ != nullptr;
}
