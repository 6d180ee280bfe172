#pragma once

#include "platform/sound/pcm_feed.h"

#include <cstdint>
#include <memory>
#include <vector>

struct openmpt_module;

// A tracker module rendered by libopenmpt in stereo at the output's rate, played once.
class ModuleFeed final : public PcmFeed {
public:
    // Null when the bytes are no module it knows.
    static std::unique_ptr<ModuleFeed> open(const std::vector<uint8_t>& bytes, int rate);
    ~ModuleFeed() override;

    int rate() const override { return rate_; }
    int channelCount() const override { return 2; }
    int read(int16_t* samples, int frames) override;
    bool rewind() override;

private:
    ModuleFeed(openmpt_module* module, int rate) : module_(module), rate_(rate) {}

    openmpt_module* const module_;
    const int rate_;
};
