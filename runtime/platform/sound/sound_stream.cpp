#include "platform/sound/sound_stream.h"

#include "platform/files/file_buffer.h"
#include "platform/sound/ffmpeg_feed.h"
#include "platform/sound/read_ahead_feed.h"
#include "platform/sound/streaming_playback.h"

namespace {

// A file reads nothing but files; a web address nothing but the web.
constexpr const char* fileProtocols = "file";
constexpr const char* webProtocols = "http,https,tcp,tls";

bool isRegularFile(const std::string& hostPath) {
    const std::unique_ptr<FileBuffer> file(FileBuffer::open(hostPath, FileOpenMode::Read));
    return file != nullptr;
}

} // namespace

SoundStream* SoundStream::openFile(const std::string& hostPath) {
    if (!soundKit() || !isRegularFile(hostPath)) return nullptr;
    // Named through the file protocol, so that nothing in the name is taken for another.
    std::unique_ptr<PcmFeed> feed = FfmpegFeed::open("file:" + hostPath, fileProtocols);
    return feed ? new SoundStream(std::move(feed)) : nullptr;
}

SoundStream* SoundStream::openAddress(const std::string& address) {
    if (!soundKit()) return nullptr;
    std::unique_ptr<PcmFeed> feed = FfmpegFeed::open(address, webProtocols);
    // The web may go quiet for seconds with its connection open: the stream is read on a
    // thread of its own, so that no feeding step, nor a stop, ever waits for it.
    return feed ? new SoundStream(std::make_unique<ReadAheadFeed>(std::move(feed))) : nullptr;
}

SoundStream::SoundStream(std::unique_ptr<PcmFeed> feed)
    : playback_(std::make_unique<StreamingPlayback>(std::move(feed))) {}

SoundStream::~SoundStream() = default;

int SoundStream::play() { return playback_->start(); }

void SoundStream::stop() { playback_->stop(); }
