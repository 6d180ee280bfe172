/*
 * Connects the program's audio commands to the sound kit. Loaded sounds are kept in a set, which
 * verifySound, freeSound and the destructor consult. Starting a sample yields a kit channel
 * number, and allocSoundChannel binds that number to a recycled object from the ring. Music names
 * are routed to a stream or a song by substring, and each name's channel is cached so that a later
 * play restarts it. channels_ owns every channel object, the CD channel first, until the
 * destructor deletes them all and then closes the output.
 */
#include "media/audio/gx_audio.h"

#include "media/audio/channel_kinds.h"
#include "media/audio/gx_sound.h"

#include "core/strings/letter_case.h"

#include "platform/files/file_names.h"
#include "platform/sound/cd_audio.h"
#include "platform/sound/music_song.h"
#include "platform/sound/sound_channels.h"
#include "platform/sound/sound_output.h"
#include "platform/sound/sound_sample.h"
#include "platform/sound/sound_stream.h"

namespace {

// The ring starts with this many null slots; channel objects are made lazily as slots are first
// used.
constexpr size_t initialRingSize = 4096;

// Played as streams; the test is on exact substrings, so "tune.WAV" is a song.
constexpr const char* streamNameParts[] = {".raw", ".wav", ".mp2", ".mp3", ".ogg", ".wma", ".asf"};

// Matches anywhere in the name, not only at its end, so "clip.mp3.bak" is also a stream.
bool isStreamName(const std::string& name) {
    for (const char* part : streamNameParts)
        if (name.find(part) != std::string::npos) return true;
    return false;
}

bool isNetworkAddress(const std::string& name) {
    const std::string start = lowerCase(name.substr(0, 8));
    return start.rfind("http://", 0) == 0 || start.rfind("https://", 0) == 0;
}

SoundStream* openStream(const std::string& name) {
    // Addresses go to the kit unchanged; only file names pass through resolveFileName.
    return isNetworkAddress(name) ? SoundStream::openAddress(name)
                                  : SoundStream::openFile(resolveFileName(name));
}

SoundVector vectorOf(const float* xyz) { return {xyz[0], xyz[1], xyz[2]}; }

CdPlayMode cdPlayMode(int mode) {
    switch (mode) {
    case 2: return CdPlayMode::Looped;
    case 3: return CdPlayMode::Continuous;
    default: return CdPlayMode::Once;
    }
}

} // namespace

gxAudio::gxAudio(gxRuntime* runtime)
    : runtime_(runtime), ring_(initialRingSize, nullptr), cdChannel_(new gxCDChannel) {
    // The CD channel is owned through channels_ like every other channel object, and as the first
    // entry it is deleted last.
    channels_.push_back(cdChannel_);
}

gxAudio::~gxAudio() {
    for (auto channel = channels_.rbegin(); channel != channels_.rend(); ++channel) delete *channel;
    while (!sounds_.empty()) {
        // Each sound leaves the set before it is deleted, so the set never holds a freed pointer.
        gxSound* lowest = *sounds_.begin();
        sounds_.erase(sounds_.begin());
        delete lowest;
    }
    // ring_ and musicCache_ only borrow objects already deleted through channels_, so clearing
    // them deletes nothing.
    ring_.clear();
    musicCache_.clear();
    // The output closes last, after every channel and sample has been released.
    closeSoundOutput();
}

gxSound* gxAudio::loadSound(const std::string& name, bool threeD) {
    SoundSample* sample = SoundSample::load(resolveFileName(name), threeD);
    if (!sample) return nullptr;
    gxSound* sound = new gxSound(this, sample);
    // Registering the sound is what lets verifySound and freeSound accept it and the destructor
    // free it.
    sounds_.insert(sound);
    return sound;
}

gxSound* gxAudio::verifySound(gxSound* sound) const {
    return sounds_.count(sound) ? sound : nullptr;
}

void gxAudio::freeSound(gxSound* sound) {
    // erase returns 0 for a pointer not in the set, so freeing the same sound twice deletes it
    // only once.
    if (sounds_.erase(sound)) delete sound;
}

gxChannel* gxAudio::playSample(const SoundSample& sample) {
    // This is the kit's global function, qualified because the member shares its name; a negative
    // result means the kit gave no channel.
    const int kitChannel = ::playSample(sample);
    return kitChannel < 0 ? nullptr : allocSoundChannel(kitChannel);
}

gxChannel* gxAudio::play3dSample(const SoundSample& sample, const float* position,
                                 const float* velocity) {
    const int kitChannel = playSample3d(sample, vectorOf(position), vectorOf(velocity));
    return kitChannel < 0 ? nullptr : allocSoundChannel(kitChannel);
}

gxChannel* gxAudio::allocSoundChannel(int kitChannel) {
    gxSoundChannel* taken = nullptr;
    // The search starts where the last one stopped, wraps round and visits each slot at most once.
    // Every visited slot advances nextSlot_, so it ends one past the slot taken; taking slot 4095
    // of 4096 leaves nextSlot_ at 0.
    for (size_t looked = 0; looked < ring_.size() && !taken; ++looked) {
        gxSoundChannel*& slot = ring_[nextSlot_];
        if (!slot) {
            slot = new gxSoundChannel;
            channels_.push_back(slot);
            taken = slot;
        } else if (!slot->isPlaying()) {
            taken = slot;
        }
        nextSlot_ = (nextSlot_ + 1) % ring_.size();
    }
    if (!taken) {
        // A full lap found every object playing: the ring doubles and the first new
        // slot serves.
        nextSlot_ = ring_.size();
        // With 4096 slots all playing, nextSlot_ becomes 4096, the ring grows to 8192, slot 4096
        // gets the new object, and the next search starts at 4097.
        ring_.resize(ring_.size() * 2, nullptr);
        taken = ring_[nextSlot_] = new gxSoundChannel;
        ++nextSlot_;
        channels_.push_back(taken);
    }
    // A reused object is rebound to the new kit channel, so a handle held from its earlier use now
    // controls this sound.
    taken->bind(kitChannel);
    return taken;
}

gxChannel* gxAudio::playMusic(const std::string& name) {
    const auto cached = musicCache_.find(name);
    if (cached != musicCache_.end()) {
        // A cache hit returns the same object, so every handle given out for this name is one
        // channel.
        cached->second->restart();
        return cached->second;
    }
    gxRestartableChannel* channel = openMusic(name);
    // A failed open is not cached, so a later call with the same name tries again.
    if (!channel) return nullptr;
    channel->restart(); // the first play
    channels_.push_back(channel);
    musicCache_[name] = channel;
    return channel;
}

gxRestartableChannel* gxAudio::openMusic(const std::string& name) {
    if (isStreamName(name)) {
        SoundStream* stream = openStream(name);
        return stream ? new gxStreamChannel(stream) : nullptr;
    }
    MusicSong* song = MusicSong::load(resolveFileName(name));
    return song ? new gxMusicChannel(song) : nullptr;
}

gxChannel* gxAudio::playCDTrack(int track, int mode) {
    // Stopping first means any earlier track ends before the new one starts; every call returns
    // the same object.
    cdChannel_->stop();
    playCdTrack(track, cdPlayMode(mode));
    return cdChannel_;
}

void gxAudio::set3dOptions(float rolloff, float doppler, float distance) {
    setSound3dFactors(rolloff, doppler, distance);
}

void gxAudio::set3dListener(const float* position, const float* velocity, const float* forward,
                            const float* up) {
    setSoundListener(vectorOf(position), vectorOf(velocity), vectorOf(forward), vectorOf(up));
}
