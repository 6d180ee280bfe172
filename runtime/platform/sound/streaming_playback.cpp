#include "platform/sound/streaming_playback.h"

#include "platform/sound/feeder.h"

namespace {

ALint sourceInt(ALuint source, ALenum what) {
    ALint value = 0;
    alGetSourcei(source, what, &value);
    return value;
}

} // namespace

StreamingPlayback::StreamingPlayback(std::unique_ptr<PcmFeed> feed)
    : feed_(std::move(feed)),
      format_(feed_->channelCount() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16),
      rate_(feed_->rate()), channelCount_(feed_->channelCount()) {
    alGenBuffers(bufferCount, buffers_.data());
    idle_.assign(buffers_.begin(), buffers_.end());
    soundKit()->feeder->add(this);
}

StreamingPlayback::~StreamingPlayback() {
    SoundKit& kit = *soundKit();
    feed_->cancel();
    kit.feeder->remove(this);
    {
        std::lock_guard<std::mutex> lock(kit.mutex);
        stopLocked();
    }
    alDeleteBuffers(bufferCount, buffers_.data());
}

int StreamingPlayback::start() {
    SoundKit& kit = *soundKit();
    int channel;
    {
        std::lock_guard<std::mutex> lock(kit.mutex);
        stopLocked();
        Voice* voice = takeFreeVoice(kit);
        if (!voice) return -1;
        readyVoiceForQueue(*voice);
        voice->playback = this;
        voice->stereo = channelCount_ == 2;
        voice->nativeRate = rate_;
        placeBeside(*voice, 128);
        setVoiceVolume(*voice, 255);
        setVoiceFrequency(*voice, rate_);
        voice_ = voice;
        ++session_;
        ended_ = false;
        paused_ = false;
        channel = channelOfVoice(kit, *voice);
    }
    kit.feeder->serve(this);
    return channel;
}

void StreamingPlayback::stop() {
    SoundKit& kit = *soundKit();
    {
        std::lock_guard<std::mutex> lock(kit.mutex);
        stopLocked();
    }
    restIfUnused();
    kit.feeder->release(this);
}

void StreamingPlayback::restIfUnused() {
    std::lock_guard<std::mutex> feeding(feedMutex_);
    {
        std::lock_guard<std::mutex> lock(soundKit()->mutex);
        if (voice_ || feedResting_) return;
    }
    feedResting_ = true;
    feed_->rest();
}

bool StreamingPlayback::active() {
    std::lock_guard<std::mutex> lock(soundKit()->mutex);
    return activeLocked();
}

void StreamingPlayback::setPausedLocked(bool paused) {
    if (!voice_ || paused == paused_) return;
    paused_ = paused;
    if (paused)
        alSourcePause(voice_->source);
    else
        keepPlayingLocked();
}

// Whatever the voice played is dropped; the feed goes back to its beginning before the
// next start's first read.
void StreamingPlayback::stopLocked() {
    ++session_;
    rewindPending_ = true;
    if (!voice_) return;
    alSourceStop(voice_->source);
    detachVoiceBuffer(*voice_);
    idle_.assign(buffers_.begin(), buffers_.end());
    voice_->playback = nullptr;
    voice_->idle = true;
    voice_ = nullptr;
}

// Starts the voice when it has something queued and is not playing: at the first
// buffers, and again after it ran dry because feeding fell behind.
void StreamingPlayback::keepPlayingLocked() {
    if (paused_ || sourceInt(voice_->source, AL_SOURCE_STATE) == AL_PLAYING) return;
    if (sourceInt(voice_->source, AL_BUFFERS_QUEUED) > 0) playVoice(*voice_);
}

bool StreamingPlayback::stoppedSince(unsigned session) {
    std::lock_guard<std::mutex> lock(soundKit()->mutex);
    return session != session_;
}

bool StreamingPlayback::feed() {
    std::lock_guard<std::mutex> feeding(feedMutex_);
    SoundKit& kit = *soundKit();
    unsigned session;
    bool playing, rewind;
    size_t wanted = 0;
    {
        std::lock_guard<std::mutex> lock(kit.mutex);
        if (voice_ && !paused_) {
            ALint processed = sourceInt(voice_->source, AL_BUFFERS_PROCESSED);
            for (; processed > 0; --processed) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(voice_->source, 1, &buffer);
                idle_.push_back(buffer);
            }
            if (ended_ && idle_.size() == buffers_.size())
                stopLocked(); // played to its end
            else if (!ended_)
                wanted = idle_.size();
        }
        playing = voice_ != nullptr;
        // Only a started play rewinds: a stream that ended is not opened again for nothing.
        rewind = rewindPending_ && playing;
        if (rewind) rewindPending_ = false;
        session = session_;
    }
    if (!playing) {
        // A feed that no play uses rests, once, until a play starts it again.
        if (!feedResting_) feed_->rest();
        feedResting_ = true;
        return false;
    }
    feedResting_ = false;

    // A stop while parts are decoded ends the step after the part under way.
    bool reachedEnd = rewind && !feed_->rewind();
    std::vector<std::vector<int16_t>> parts;
    while (parts.size() < wanted && !reachedEnd && !stoppedSince(session)) {
        std::vector<int16_t> part(static_cast<size_t>(bufferFrames) * channelCount_);
        const int frames = feed_->read(part.data(), bufferFrames);
        if (frames == PcmFeed::notReady) break; // the rest comes at a later step
        part.resize(static_cast<size_t>(frames) * channelCount_);
        reachedEnd = frames == 0;
        if (frames > 0) parts.push_back(std::move(part));
    }

    std::lock_guard<std::mutex> lock(kit.mutex);
    if (session != session_ || !voice_) return true;
    for (const std::vector<int16_t>& part : parts) {
        const ALuint buffer = idle_.back();
        idle_.pop_back();
        alBufferData(buffer, format_, part.data(), static_cast<ALsizei>(part.size() * 2), rate_);
        alSourceQueueBuffers(voice_->source, 1, &buffer);
    }
    if (reachedEnd) ended_ = true;
    keepPlayingLocked();
    return true;
}
