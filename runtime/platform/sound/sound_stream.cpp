#include "platform/sound/sound_stream.h"

#include "platform/files/file_buffer.h"
#include "platform/sound/ffmpeg_feed.h"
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

SoundStream* SoundStream::open(const std::string& address, const char* protocols) {
    if (!soundKit()) return nullptr;
    std::unique_ptr<FfmpegFeed> feed = FfmpegFeed::open(address, protocols);
    return feed ? new SoundStream(std::make_unique<StreamingPlayback>(std::move(feed))) : nullptr;
}

SoundStream* SoundStream::openFile(const std::string& hostPath) {
    // Named through the file protocol, so that nothing in the name is taken for another.
    return isRegularFile(hostPath) ? open("file:" + hostPath, fileProtocols) : nullptr;
}

SoundStream* SoundStream::openAddress(const std::string& address) {
    return open(address, webProtocols);
}

SoundStream::SoundStream(std::unique_ptr<StreamingPlayback> playback)
    : playback_(std::move(playback)) {}

SoundStream::~SoundStream() = default;

int SoundStream::play() { return playback_->start(); }

void SoundStream::stop() { playback_->stop(); }
