#include "platform/sound/sound_decoders.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// libmpg123 reads the bytes from memory.
struct MemoryStream {
    const uint8_t* bytes;
    off_t size;
    off_t position = 0;
};

mpg123_ssize_t streamRead(void* handle, void* into, size_t count) {
    auto* stream = static_cast<MemoryStream*>(handle);
    const size_t taken = std::min(count, static_cast<size_t>(stream->size - stream->position));
    if (taken > 0) std::memcpy(into, stream->bytes + stream->position, taken);
    stream->position += static_cast<off_t>(taken);
    return static_cast<mpg123_ssize_t>(taken);
}

off_t streamSeek(void* handle, off_t offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(handle);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? stream->position
                                            : stream->size;
    const off_t target = base + offset;
    if (target < 0 || target > stream->size) return -1;
    return stream->position = target;
}

using Decoder = std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)>;

// The library prints what it finds wrong in a stream unless it is told to keep quiet,
// before the stream is opened. Every frame is decoded as it is, in 16 bits, at the
// stream's own rate and channel count; a stream whose format changes midway ends there.
Decoder openDecoder(MemoryStream& stream) {
    Decoder decoder(mpg123_new(nullptr, nullptr), mpg123_delete);
    mpg123_handle* handle = decoder.get();
    if (!handle) return decoder;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN,
                 0);
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(handle, streamRead, streamSeek, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle, &stream) != MPG123_OK ||
        mpg123_set_filesize(handle, stream.size) != MPG123_OK)
        decoder.reset();
    return decoder;
}

// The frames that the stream's encoder tag promises, or 0 where it has none: without one
// the library only estimates the length, from the size and the first frames.
off_t promisedFrames(mpg123_handle* handle) {
    long encoderDelay = -1;
    if (mpg123_getstate(handle, MPG123_ENC_DELAY, &encoderDelay, nullptr) != MPG123_OK ||
        encoderDelay < 0)
        return 0;
    return std::max<off_t>(0, mpg123_length(handle));
}

} // namespace

bool decodeMpegAudio(const uint8_t* bytes, size_t size, DecodedSound& sound) {
    MemoryStream stream{bytes, static_cast<off_t>(size)};
    const Decoder decoder = openDecoder(stream);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (!decoder || mpg123_getformat(decoder.get(), &rate, &channels, &encoding) != MPG123_OK ||
        channels < 1 || channels > 2 || rate <= 0)
        return false;
    sound.channels = channels;
    sound.rate = static_cast<int>(rate);
    const off_t promised = promisedFrames(decoder.get());
    std::vector<int16_t> part(16384);
    int result = MPG123_OK;
    while (result == MPG123_OK) {
        size_t bytesDone = 0;
        result = mpg123_read(decoder.get(), part.data(), part.size() * sizeof(int16_t), &bytesDone);
        sound.samples.insert(sound.samples.end(), part.begin(),
                             part.begin() + static_cast<long>(bytesDone / sizeof(int16_t)));
    }
    const auto frames = static_cast<off_t>(sound.samples.size() / static_cast<size_t>(channels));
    return result == MPG123_DONE && frames > 0 && frames >= promised;
}
