#pragma once

#include "platform/sound/pcm_feed.h"

#include <atomic>
#include <memory>
#include <string>

struct FfmpegDecoder;

// A sound decoded by FFmpeg. Only the protocols named when it opens are followed,
// whatever the address or the data name (a playlist in a file cannot reach the network,
// nor one on the network a file). Mono stays mono, anything else becomes stereo, at the
// source's own rate.
class FfmpegFeed final : public PcmFeed {
public:
    // `protocols`: FFmpeg's protocol names, comma-separated. Null when the address does
    // not open or holds no audio that decodes.
    static std::unique_ptr<FfmpegFeed> open(const std::string& address, const char* protocols);
    ~FfmpegFeed() override;

    int rate() const override { return rate_; }
    int channelCount() const override { return channelCount_; }
    int read(int16_t* samples, int frames) override;
    // Opens the address again (a network stream cannot seek).
    bool rewind() override;
    void cancel() override { cancelled_ = true; }

private:
    FfmpegFeed(std::string address, const char* protocols);

    const std::string address_;
    const char* const protocols_;
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<FfmpegDecoder> decoder_;
    int rate_ = 0;
    int channelCount_ = 0;
    bool untouched_ = true; // nothing read since it was opened
};
