#include "platform/movies/movie_sound.h"

#include "platform/sound/al_device.h"
#include "platform/sound/ffmpeg_feed.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int outputRate = 44100;
// Four buffers of 4096 frames hold about 370 ms at 44100 Hz: a pass every 10 ms keeps
// them full with room for a slow decode.
constexpr int bufferCount = 4;
constexpr int bufferFrames = 4096;
constexpr std::chrono::milliseconds passPeriod(10);
// Loopback renders are split so that every queue is refilled well before it runs dry.
constexpr int renderPart = 1024;

// The movie file is the only thing its sound reads: the pictures' opening has already
// refused a file that names others, and this one reads with the file protocol alone.
constexpr const char* fileProtocols = "file";

bool loopbackChosen = false;

ALint sourceInt(ALuint source, ALenum what) {
    ALint value = 0;
    alGetSourcei(source, what, &value);
    return value;
}

PFNALCSETTHREADCONTEXTPROC threadContextSetter() {
    if (!alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) return nullptr;
    return reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(
        alcGetProcAddress(nullptr, "alcSetThreadContext"));
}

// A source and its queue of buffers, kept full from a feed. Made, fed and destroyed on
// one thread, with the output's context current for that thread.
class QueuedVoice {
public:
    explicit QueuedVoice(const PcmFeed& feed)
        : format_(feed.channelCount() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16),
          rate_(feed.rate()), channelCount_(feed.channelCount()),
          part_(static_cast<size_t>(bufferFrames) * channelCount_) {
        alGenSources(1, &source_);
        alGenBuffers(bufferCount, buffers_.data());
        idle_.assign(buffers_.begin(), buffers_.end());
    }
    ~QueuedVoice() {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(bufferCount, buffers_.data());
    }
    QueuedVoice(const QueuedVoice&) = delete;
    QueuedVoice& operator=(const QueuedVoice&) = delete;

    // Refills the played buffers; false once the feed has ended and everything queued
    // has played.
    bool feed(PcmFeed& feed) {
        for (ALint processed = sourceInt(source_, AL_BUFFERS_PROCESSED); processed > 0;
             --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            idle_.push_back(buffer);
        }
        while (!ended_ && !idle_.empty()) {
            const int frames = feed.read(part_.data(), bufferFrames);
            if (frames == 0) {
                ended_ = true;
                break;
            }
            const ALuint buffer = idle_.back();
            idle_.pop_back();
            alBufferData(buffer, format_, part_.data(),
                         static_cast<ALsizei>(frames * channelCount_ * sizeof(int16_t)), rate_);
            alSourceQueueBuffers(source_, 1, &buffer);
        }
        // Starts at the first buffers, and again after running dry when decoding fell
        // behind.
        if (sourceInt(source_, AL_SOURCE_STATE) != AL_PLAYING &&
            sourceInt(source_, AL_BUFFERS_QUEUED) > 0)
            alSourcePlay(source_);
        return !(ended_ && idle_.size() == buffers_.size());
    }

private:
    const ALenum format_;
    const int rate_;
    const int channelCount_;
    ALuint source_ = 0;
    std::array<ALuint, bufferCount> buffers_{};
    std::vector<ALuint> idle_;
    std::vector<int16_t> part_;
    bool ended_ = false;
};

} // namespace

// The thread of one movie's sound: it decodes and queues a pass every few milliseconds,
// or, stepped, only when step() asks, until the sound has played out or it is stopped.
class MovieSoundThread {
public:
    MovieSoundThread(std::unique_ptr<FfmpegFeed> feed, ALCcontext* context,
                     PFNALCSETTHREADCONTEXTPROC setContext, bool stepped)
        : feed_(std::move(feed)), context_(context), setContext_(setContext), stepped_(stepped),
          thread_([this] { run(); }) {}

    ~MovieSoundThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        feed_->cancel();
        wake_.notify_one();
        thread_.join();
    }

    // Stepped: runs one pass on the thread and returns when it is done.
    void step() {
        std::unique_lock<std::mutex> lock(mutex_);
        const unsigned asked = ++passesAsked_;
        wake_.notify_one();
        passDone_.wait(lock, [&] { return passesDone_ >= asked; });
    }

private:
    void run() {
        setContext_(context_);
        {
            QueuedVoice voice(*feed_);
            bool playing = true;
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                // A sound that has played out waits for nothing but its end (or a step).
                if (stepped_ || !playing)
                    wake_.wait(lock, [this] { return stopping_ || passesAsked_ != passesDone_; });
                else
                    wake_.wait_for(lock, passPeriod, [this] { return stopping_; });
                if (stopping_) break;
                lock.unlock();
                if (playing) playing = voice.feed(*feed_);
                lock.lock();
                passesDone_ = passesAsked_;
                passDone_.notify_all();
            }
        }
        setContext_(nullptr);
    }

    const std::unique_ptr<FfmpegFeed> feed_; // read on the thread only
    ALCcontext* const context_;
    const PFNALCSETTHREADCONTEXTPROC setContext_;
    const bool stepped_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable passDone_;
    bool stopping_ = false;
    unsigned passesAsked_ = 0;
    unsigned passesDone_ = 0;
    std::thread thread_; // last: it starts once everything above is ready
};

namespace {

// The movies' output: one device, whose context every movie's thread makes current for
// itself alone, so that the context the sound kit made current for the process stays.
struct MovieOutput {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    PFNALCSETTHREADCONTEXTPROC setContext = nullptr;
    bool loopback = false;
    std::vector<MovieSoundThread*> sounds;
};

// Guards the output for its whole life: opening, every sound's start and stop, and the
// loopback renders.
std::mutex outputMutex;
MovieOutput* output = nullptr;

// With outputMutex held.
bool openOutput() {
    const PFNALCSETTHREADCONTEXTPROC setContext = threadContextSetter();
    if (!setContext) return false;
    const bool loopback = loopbackChosen;
    ALCdevice* device = openAlDevice(loopback);
    if (!device) return false;
    // Loopback output is plain stereo, so that tests hear the same everywhere.
    const ALCint loopbackAttributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
        ALC_SHORT_SOFT,           ALC_HRTF_SOFT,   ALC_FALSE};
    std::vector<ALCint> attributes = {ALC_FREQUENCY, outputRate};
    if (loopback)
        attributes.insert(attributes.end(), std::begin(loopbackAttributes),
                          std::end(loopbackAttributes));
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context) {
        alcCloseDevice(device);
        return false;
    }
    output = new MovieOutput{device, context, setContext, loopback, {}};
    return true;
}

// With outputMutex held, once no sound uses the output.
void closeOutput() {
    alcDestroyContext(output->context);
    alcCloseDevice(output->device);
    delete output;
    output = nullptr;
}

} // namespace

std::unique_ptr<MovieSound> MovieSound::play(const std::string& hostPath) {
    std::unique_ptr<FfmpegFeed> feed = FfmpegFeed::open("file:" + hostPath, fileProtocols);
    if (!feed) return nullptr;
    std::lock_guard<std::mutex> lock(outputMutex);
    if (!output && !openOutput()) return nullptr;
    auto thread = std::make_unique<MovieSoundThread>(std::move(feed), output->context,
                                                     output->setContext, output->loopback);
    output->sounds.push_back(thread.get());
    return std::unique_ptr<MovieSound>(new MovieSound(std::move(thread)));
}

MovieSound::MovieSound(std::unique_ptr<MovieSoundThread> thread) : thread_(std::move(thread)) {}

MovieSound::~MovieSound() {
    std::lock_guard<std::mutex> lock(outputMutex);
    std::vector<MovieSoundThread*>& sounds = output->sounds;
    sounds.erase(std::remove(sounds.begin(), sounds.end(), thread_.get()), sounds.end());
    thread_.reset();
    if (sounds.empty()) closeOutput();
}

void useLoopbackMovieSound(bool loopback) { loopbackChosen = loopback; }

bool renderLoopbackMovieSound(int16_t* samples, int frames) {
    std::lock_guard<std::mutex> lock(outputMutex);
    if (!output || !output->loopback) return false;
    static const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    for (int done = 0; done < frames;) {
        const int part = std::min(renderPart, frames - done);
        for (MovieSoundThread* sound : output->sounds) sound->step();
        render(output->device, samples + 2 * done, part);
        done += part;
    }
    return true;
}
