#include "scene3d/render/sound_emitter.h"

#include "media/audio/gx_channel.h"
#include "media/audio/gx_sound.h"

#include <memory>
#include <unordered_map>

namespace {

class ChannelStandIn : public EmittedChannel {
public:
    explicit ChannelStandIn(gxChannel* channel) : channel(channel) {}
    // Forwards straight to the channel, so the answer follows the channel's current state even
    // after reuse.
    bool isPlaying() override { return channel->isPlaying(); }
    void set3d(const Vector& position, const Vector& velocity) override {
        const float where[3] = {position.x, position.y, position.z};
        const float moving[3] = {velocity.x, velocity.y, velocity.z};
        channel->set3d(where, moving);
    }
    gxChannel* const channel;
};

ChannelStandIn* standInFor(gxChannel* channel) {
    // The map is never cleared, and it holds one entry for each distinct channel address ever
    // returned.
    static std::unordered_map<gxChannel*, std::unique_ptr<ChannelStandIn>> standIns;
    std::unique_ptr<ChannelStandIn>& standIn = standIns[channel];
    if (!standIn) standIn = std::make_unique<ChannelStandIn>(channel);
    return standIn.get();
}

} // namespace

EmittedChannel* SoundEmitter::play3d(const Vector& position, const Vector& velocity) {
    const float where[3] = {position.x, position.y, position.z};
    const float moving[3] = {velocity.x, velocity.y, velocity.z};
    gxChannel* channel = sound_->play3d(where, moving);
    return channel ? standInFor(channel) : nullptr;
}

gxChannel* SoundEmitter::channelOf(EmittedChannel* emitted) {
    // The static_cast relies on every EmittedChannel passed here being one that play3d returned.
    return emitted ? static_cast<ChannelStandIn*>(emitted)->channel : nullptr;
}
